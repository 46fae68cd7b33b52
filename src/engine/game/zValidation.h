#pragma once
// The messages of the editor's validation: a severity (0 information, 1 warning, 2 error), a text,
// and a value that the caller hands along (the atom the message is about). A report keeps them in
// order and tells its listener of each one appended.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

struct zSValidationMessage {
  zInt32 m_iSeverity = 0;
  zCString m_sText;
  void* m_pSource = nullptr;
};
Z_DECLARE_RELOCATABLE(zSValidationMessage);

class zCValidationReport;

class zIValidationListener {
 public:
  virtual ~zIValidationListener() = default;
  virtual void OnMessageAdded(zCValidationReport& report, const zSValidationMessage& message) = 0;
};

class zCValidationReport {
 public:
  void Add(zInt32 severity, const zCStringView& text, void* source);

  const zCTArray<zSValidationMessage>& GetMessages() const { return m_aMessages; }

  zIValidationListener* m_pListener = nullptr;

 private:
  zCTArray<zSValidationMessage> m_aMessages;
};
