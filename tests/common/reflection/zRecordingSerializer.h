/*
 * Turns the typed operations of a serializer into text records, so a test can compare what ran
 * without knowing a file format. The typed methods hand Visit a printer and a parser; Visit uses
 * the first when saving and the second when loading, and appends one record either way. The
 * direction is fixed at construction, and a load takes its texts in the order the operations run,
 * so they must be fed beforehand. AddIndent moves the depth but leaves no record. A failure shows
 * only in the return value and the record; stopping there is up to the routine under test.
 */
#pragma once
// A serializer for tests of saved forms. Saving records every typed operation with its name, its
// value as text and the nesting depth at which it ran; loading hands out scripted value texts in
// order. Either direction fails on request at one operation (by its position among all typed
// operations), so tests can show what a routine does after a failure.

#include "common/reflection/zSerializer.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class zCRecordingSerializer : public zISerializer {
 public:
  struct zSOp {
    std::string kind;   // "float", "uint", "int", "uchar", "bool", "string", "wstring", ...
    std::string name;
    std::string value;  // the value written, or the text handed out while loading
    int depth = 0;
    // Set for a requested failure, for a text the parser refused and for a load that ran out of
    // texts.
    bool failed = false;
  };

  explicit zCRecordingSerializer(bool saving) : m_bSaving(saving) {}

  // Scripted input for a load; each typed operation takes the next text.
  zCRecordingSerializer& Feed(std::vector<std::string> values) {
    // Appends, so several calls build one longer script.
    input.insert(input.end(), values.begin(), values.end());
    return *this;
  }

  // "kind name=value" for every operation, prefixed by one tab per nesting level.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const zSOp& op : ops) {
      // A depth below zero prints without tabs; passed on as it is, it would convert to a huge
      // unsigned count.
      std::string line(op.depth > 0 ? op.depth : 0, '\t');
      line += op.kind + " " + op.name + "=" + op.value + (op.failed ? " FAILED" : "");
      lines.push_back(line);
    }
    return lines;
  }

  std::vector<zSOp> ops;
  std::vector<std::string> input;
  // Moves on even when the operation then fails, so it counts the texts taken, not the values
  // loaded.
  std::size_t nextInput = 0;
  // Compared with the number of records so far: 0 fails the first operation, 2 the third, and -1
  // matches none.
  int failAt = -1;  // position of the operation that fails
  int depth = 0;
  // Drops below 0 when a routine takes back more indents than it added, even if the final depth is
  // 0 again.
  int lowestDepth = 0;
  zSVersionPair formatVersion{1, 7};
  std::map<zUInt32, zSStoredVersion> storedVersions;

  // --- zISerializer
  bool IsSaving() const override { return m_bSaving; }
  bool SerializeRoot(zISerializable* object, zSz name) override {
    m_pRoot = object;
    return Object(object, name);
  }
  void AddIndent(zInt32 delta) override {
    depth += delta;
    if (depth < lowestDepth) lowestDepth = depth;
  }
  bool Bytes(void* data, zUInt32 size, zSz name) override {
    auto* bytes = static_cast<unsigned char*>(data);
    // Two lower-case digits a byte, zero-padded so that positions stay fixed: the bytes 10 and 255
    // give "0aff".
    return Visit("bytes", name, [&] {
      std::string hex;
      char digits[3];
      for (zUInt32 i = 0; i < size; ++i) {
        std::snprintf(digits, sizeof digits, "%02x", bytes[i]);
        hex += digits;
      }
      return hex;
    }, [&](const std::string& text) {
      // The text must fill the buffer exactly: 3 bytes need 6 digits. The check comes before the
      // first write, so a wrong length leaves the buffer as it was.
      if (text.size() != std::size_t(size) * 2) return false;
      for (zUInt32 i = 0; i < size; ++i) bytes[i] = (unsigned char)std::strtoul(text.substr(i * 2, 2).c_str(), nullptr, 16);
      return true;
    });
  }
  bool WideText(zCharW* buffer, zUInt32 length, zSz name) override {
    return Visit("wtext", name, [&] { return Narrow(buffer, length); }, [&](const std::string& text) {
      // The length counts the terminator too: a buffer of 4 takes at most 3 characters.
      if (text.size() >= length) return false;
      // Running up to and including text.size() also copies the terminating zero. Going through
      // unsigned char keeps a byte such as 0xE9 from being sign-extended.
      for (std::size_t i = 0; i <= text.size(); ++i) buffer[i] = zCharW((unsigned char)text.c_str()[i]);
      return true;
    });
  }
  bool Text(zCharA* buffer, zUInt32 length, zSz name) override {
    // Saving reads up to the first zero, so the buffer must be terminated; its length is checked
    // only on a load.
    return Visit("text", name, [&] { return std::string(buffer); }, [&](const std::string& text) {
      if (text.size() >= length) return false;
      std::memcpy(buffer, text.c_str(), text.size() + 1);
      return true;
    });
  }
  bool WideString(zCStringW& value, zSz name) override {
    return Visit("wstring", name, [&] { return Narrow(value.GetText(), value.GetLength()); }, [&](const std::string& text) {
      value.Clear();
      for (char c : text) value.AppendChar(zCharW((unsigned char)c));
      return true;
    });
  }
  bool String(zCString& value, zSz name) override {
    // Built from pointer and length, so a zero inside the string does not cut the record short,
    // unlike the wide forms, which go through Narrow.
    return Visit("string", name, [&] { return std::string(value.GetText(), value.GetLength()); }, [&](const std::string& text) {
      value = zCStringView(text.c_str(), zUInt32(text.size()));
      return true;
    });
  }
  bool UChar(zUInt8& value, zSz name) override { return Number("uchar", value, name); }
  bool Bool(bool& value, zSz name) override {
    return Visit("bool", name, [&] { return std::string(value ? "1" : "0"); }, [&](const std::string& text) {
      if (text != "0" && text != "1") return false;
      value = text == "1";
      return true;
    });
  }
  bool Float(zFloat& value, zSz name) override {
    return Visit("float", name, [&] {
      char text[32];
      // Nine significant digits are enough to read any finite float back to the same value, while
      // short values stay short: 1.5 prints as "1.5".
      std::snprintf(text, sizeof text, "%.9g", double(value));
      return std::string(text);
    }, [&](const std::string& text) {
      char* end = nullptr;
      const float v = std::strtof(text.c_str(), &end);
      // An empty text has to be refused by itself, as strtof would stop at its end and yield 0.
      // Anything left after the number, as in "1.5x", fails too.
      if (text.empty() || *end) return false;
      value = v;
      return true;
    });
  }
  bool UInt64(zUInt64& value, zSz name) override { return Number("uint64", value, name); }
  bool Int64(zInt64& value, zSz name) override { return Number("int64", value, name); }
  bool UInt32(zUInt32& value, zSz name) override { return Number("uint", value, name); }
  bool Int32(zInt32& value, zSz name) override { return Number("int", value, name); }
  bool Object(zISerializable* object, zSz name) override {
    // The record is made before the object's members run, so it precedes theirs. On a load the
    // text must agree with the pointer: "null" for a null object, anything else for a real one.
    const bool ok = Visit("object", name, [&] { return std::string(object ? "{" : "null"); },
                          [&](const std::string& text) { return (text == "null") == (object == nullptr); });
    // After a failure the object is not entered, and a null object has nothing to enter.
    return ok && (!object || object->Serialize(*this));
  }
  bool Link(zISerializable*& object, zSz name) override {
    return Visit("link", name, [&] { return std::string(object ? "&" : "NULL"); }, [&](const std::string& text) {
      // Only a null link can be loaded here; any other text fails and leaves the pointer as it
      // was.
      if (text != "NULL") return false;
      object = nullptr;
      return true;
    });
  }
  zSVersionPair GetFormatVersion(zSVersionPair& out) override {
    out = formatVersion;
    return out;
  }
  zSStoredVersion GetStoredClassVersion(zUInt32 classId) override {
    auto it = storedVersions.find(classId);
    // A class without an entry gets a default-constructed version, so a test sets only the classes
    // whose stored version matters to it.
    return it == storedVersions.end() ? zSStoredVersion() : it->second;
  }

 private:
  // The common path of the typed operations: print or take a text, decide the outcome, then append
  // exactly one record, also on failure.
  template <class FPrint, class FParse>
  bool Visit(const char* kind, zSz name, FPrint print, FParse parse) {
    zSOp op;
    op.kind = kind;
    op.name = name ? name : "(null)";
    op.depth = depth;
    // Has to be worked out before the record is appended, since the count is then still this
    // operation's own position.
    const bool fail = int(ops.size()) == failAt;
    if (m_bSaving) {
      op.value = print();
    } else if (nextInput < input.size()) {
      // The text is taken before the outcome is known, so an operation made to fail still uses up
      // its place in the script.
      op.value = input[nextInput++];
    } else {
      op.value = "(end of input)";
      op.failed = true;
      ops.push_back(op);
      return false;
    }
    // A failing load writes nothing back.
    const bool ok = !fail && (m_bSaving || parse(op.value));
    op.failed = !ok;
    ops.push_back(op);
    return ok;
  }

  template <class T>
  bool Number(const char* kind, T& value, zSz name) {
    return Visit(kind, name, [&] { return std::to_string(value); }, [&](const std::string& text) {
      // The strto functions skip leading blanks, which would let " -1" past the sign check below,
      // and they read an empty text as 0.
      if (text.empty() || std::isspace((unsigned char)text[0])) return false;
      char* end = nullptr;
      // The library sets errno on overflow but does not clear it on success, so an old error would
      // otherwise fail a good number.
      errno = 0;
      if constexpr (std::is_signed_v<T>) {
        const long long v = std::strtoll(text.c_str(), &end, 10);
        // errno catches texts too large even for long long, which come back clamped to its limit
        // and would pass the range test for a 64-bit T.
        if (*end || errno || v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) return false;
        value = T(v);
      } else {
        // strtoull accepts a minus sign and wraps the value around, so "-1" would become the
        // largest number instead of failing.
        if (text[0] == '-') return false;
        const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
        // For a zUInt8, "255" loads and "256" fails without touching the value.
        if (*end || errno || v > std::numeric_limits<T>::max()) return false;
        value = T(v);
      }
      return true;
    });
  }

  static std::string Narrow(const zCharW* text, zUInt32 length) {
    std::string s;
    // Stops at the length or at the first zero, whichever comes first. Characters from 0x80 up
    // become '?', so records stay plain ASCII but such text does not survive a round trip.
    for (zUInt32 i = 0; i < length && text[i]; ++i) s += text[i] < 0x80 ? char(text[i]) : '?';
    return s;
  }

  bool m_bSaving;
};

// Scripted input that, like the file loaders, tells how much of it is left (one unit a value), so
// that counts checked against the input can be tested.
class zCScriptedLoader : public zCRecordingSerializer {
 public:
  explicit zCScriptedLoader(std::vector<std::string> values) : zCRecordingSerializer(false) { Feed(std::move(values)); }
  // Visit moves nextInput only while it is below the size, so this reaches 0 at the end of the
  // script and does not wrap.
  zUInt64 GetRemainingInput() override { return input.size() - nextInput; }
};
