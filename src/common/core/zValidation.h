#pragma once
// The messages of the editor's validation: a severity (0 information, 1 warning, 2 error), a text,
// and a value that the caller hands along (the atom the message is about). A report keeps them in
// the order they were added, counts them per severity, and tells its listener of every change:
// after an addition, before a removal or a clearing, so that the listener always reads the
// message in the array.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

struct zSValidationMessage {
  zInt32 m_iSeverity = 0;
  // A literal text stays referenced, any other is copied.
  zCString m_sText;
  void* m_pSource = nullptr;
};
Z_DECLARE_RELOCATABLE(zSValidationMessage);

class zCValidationReport;

class zIValidationListener {
 public:
  virtual ~zIValidationListener() = default;
  virtual void OnMessageAdded(zCValidationReport& report, const zSValidationMessage& message) = 0;
  virtual void OnMessageRemoved(zCValidationReport& report, const zSValidationMessage& message) {}
  virtual void OnCleared(zCValidationReport& report) {}
};

class zCValidationReport {
 public:
  static constexpr zInt32 kSeverityCount = 3;

  zCValidationReport() = default;
  // As Clear, the listener told.
  ~zCValidationReport();

  void Add(zInt32 severity, const zCStringView& text, void* source = nullptr);
  // Removes a message of this report (an entry of GetMessages); any other is ignored.
  void Remove(const zSValidationMessage& message);
  // Removes every message and releases the array.
  void Clear();

  const zCTArray<zSValidationMessage>& GetMessages() const { return m_aMessages; }
  // The number of messages of a severity; 0 for a severity outside 0 to 2.
  zUInt32 GetCount(zInt32 severity) const;
  // "Info", "Warn" and "Error"; the empty text for any other severity.
  static zCStringView GetSeverityName(zInt32 severity);

  zIValidationListener* m_pListener = nullptr;

 private:
  zCTArray<zSValidationMessage> m_aMessages;
  zUInt32 m_auCounts[kSeverityCount] = {};
};
