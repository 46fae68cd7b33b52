#pragma once
// zwin internals: the window system's video subsystem, held while anything of the layer needs it.

#include <string>

namespace zwin::detail {

// Starts the video subsystem on first use; every successful call is matched by ReleaseVideo.
bool AcquireVideo();
void ReleaseVideo();
bool VideoActive();

void SetLastError(const std::string& text);

// Holds the video subsystem for one scope.
class VideoScope {
 public:
  VideoScope() : m_bOk(AcquireVideo()) {}
  ~VideoScope() {
    if (m_bOk) ReleaseVideo();
  }
  VideoScope(const VideoScope&) = delete;
  VideoScope& operator=(const VideoScope&) = delete;
  bool Ok() const { return m_bOk; }

 private:
  bool m_bOk;
};

}  // namespace zwin::detail
