#pragma once
// Small saved classes for the tests of the serializer and the text object format, the registry
// that holds them, and helpers that save and load through in-memory text.
//
//   T       a uint, a string and a float (version 1.3)
//   A, B    a root with a bool and a link, and the float object it links to
//   Node    an int and two links, for graphs of any shape
//   Holder  a root holding an A by value and a link of its own
//   Nest    a chain of owned children, as deep as the data says
//   Notified asks for OnLoaded and counts the calls
//   Gadget  derives from a class named like the engine's API object root
//   Lonely  vouches for classes missing from its stored chain
//   Probe   asks for stored versions while it loads
//   GraphNode, ShaderNode, Renamed  classes that accept entries of their former names
//   Abstract, TestCall  an abstract class, and a concrete call
//   Relay   a call whose signal owns further calls, as the scene's conditional call does

#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zSerializableCall.h"
#include "common/reflection/zSerializer.h"
#include "common/reflection/zTextLoader.h"
#include "common/reflection/zTextSaver.h"
#include "zTestRegistry.h"

#include <string>
#include <vector>

namespace ztest {

inline int g_iLiveObjects = 0;  // every instance of the classes below that is alive

class T : public zISerializable {
  Z_REFLECT_OBJECT(T, zISerializable, 4097, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 3); }
  bool Serialize(zISerializer& s) override {
    return zSerializeUIntMember(s, m_uCount, "m_uCount") && zSerialize(s, m_sName, "m_sName") &&
           zSerializeFloatMember(s, m_fX, "m_fX");
  }
  zUInt32 m_uCount = 0;
  zCString m_sName;
  zFloat m_fX = 0;
};

inline bool SerializeLink(zISerializer& s, zISerializable*& link, zSz name) {
  s.AddIndent(1);
  const bool ok = s.Link(link, name);
  s.AddIndent(-1);
  return ok;
}

class B : public zISerializable {
  Z_REFLECT_OBJECT(B, zISerializable, 22136, concrete)

 public:
  B() { ++g_iLiveObjects; }
  ~B() override { --g_iLiveObjects; }
  bool Serialize(zISerializer& s) override { return zSerializeFloatMember(s, m_fX, "m_fX"); }
  zFloat m_fX = 0;
};

class A : public zISerializable {
  Z_REFLECT_OBJECT(A, zISerializable, 4660, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 2); }
  bool Serialize(zISerializer& s) override { return zSerialize(s, m_bOn, "m_bOn") && SerializeLink(s, m_pNext, "m_pNext"); }
  bool m_bOn = false;
  zISerializable* m_pNext = nullptr;
};

class Node : public zISerializable {
  Z_REFLECT_OBJECT(Node, zISerializable, 0x7E571001, concrete)

 public:
  Node() { ++g_iLiveObjects; }
  ~Node() override { --g_iLiveObjects; }
  bool Serialize(zISerializer& s) override {
    if (s.IsSaving()) ++m_iWalks;
    s.AddIndent(1);
    const bool ok = s.Int32(m_iValue, "m_iValue");
    s.AddIndent(-1);
    return ok && SerializeLink(s, m_pLink, "m_pLink") && SerializeLink(s, m_pOther, "m_pOther");
  }
  zInt32 m_iValue = 0;
  zISerializable* m_pLink = nullptr;
  zISerializable* m_pOther = nullptr;
  int m_iWalks = 0;  // Serialize calls by a saving serializer (saves, and walks of the objects)
};

class Holder : public zISerializable {
  Z_REFLECT_OBJECT(Holder, zISerializable, 0x7E571002, concrete)

 public:
  bool Serialize(zISerializer& s) override {
    s.AddIndent(1);
    const bool ok = s.Object(&m_oInner, "m_oInner");
    s.AddIndent(-1);
    return ok && SerializeLink(s, m_pLink, "m_pLink") && zSerializeUIntMember(s, m_uTail, "m_uTail");
  }
  A m_oInner;
  zISerializable* m_pLink = nullptr;
  zUInt32 m_uTail = 0;
};

class Nest : public zISerializable {
  Z_REFLECT_OBJECT(Nest, zISerializable, 0x7E571003, concrete)

 public:
  ~Nest() override { delete m_pChild; }
  bool Serialize(zISerializer& s) override {
    bool hasChild = m_pChild != nullptr;
    if (!zSerialize(s, hasChild, "m_bHasChild")) return false;
    if (!hasChild) return true;
    if (!s.IsSaving() && !m_pChild) m_pChild = new Nest;
    s.AddIndent(1);
    const bool ok = s.Object(m_pChild, "m_oChild");
    s.AddIndent(-1);
    return ok;
  }
  int Depth() const { return 1 + (m_pChild ? m_pChild->Depth() : 0); }
  Nest* m_pChild = nullptr;
};

class Notified : public zISerializable {
  Z_REFLECT_OBJECT(Notified, zISerializable, 0x7E571004, concrete)

 public:
  Notified() { ++g_iLiveObjects; }
  ~Notified() override { --g_iLiveObjects; }
  bool Serialize(zISerializer& s) override { return SerializeLink(s, m_pLink, "m_pLink"); }
  bool NeedsOnLoaded() const override { return true; }
  void OnLoaded(zISerializer*) override { ++m_iLoaded; }
  zISerializable* m_pLink = nullptr;
  int m_iLoaded = 0;
};

// Holds an object that asks for OnLoaded by value, and a link.
class NotifiedHolder : public zISerializable {
  Z_REFLECT_OBJECT(NotifiedHolder, zISerializable, 0x7E571011, concrete)

 public:
  bool Serialize(zISerializer& s) override { return s.Object(&m_oInner, "m_oInner") && SerializeLink(s, m_pLink, "m_pLink"); }
  Notified m_oInner;
  zISerializable* m_pLink = nullptr;
};

// Stands for the engine's API object root, which former files stored as "zIObject".
class zIApiObject : public zISerializable {
  Z_REFLECT_OBJECT(zIApiObject, zISerializable, 0x1efaa, abstract)
};

class Gadget : public zIApiObject {
  Z_REFLECT_OBJECT(Gadget, zIApiObject, 0x7E571005, concrete)

 public:
  bool Serialize(zISerializer& s) override { return zSerializeUIntMember(s, m_uValue, "m_uValue"); }
  zUInt32 m_uValue = 0;
};

class Middle : public zISerializable {
  Z_REFLECT_OBJECT(Middle, zISerializable, 0x7E571006, concrete)
};

// Accepts an entry missing from the stored chain by naming the class expected there.
class Lonely : public Middle {
  Z_REFLECT_OBJECT(Lonely, Middle, 0x7E571007, concrete)

 public:
  bool AcceptStoredClass(zSStoredClassInfo* info) override {
    if (info->psStoredName->IsEmpty()) {
      *info->psStoredName = *info->psExpectedName;
      return true;
    }
    return Middle::AcceptStoredClass(info);
  }
};

// Records the stored versions its class and another class answer while it loads.
class Probe : public zISerializable {
  Z_REFLECT_OBJECT(Probe, zISerializable, 0x7E571008, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 4); }
  bool Serialize(zISerializer& s) override {
    m_oOwn = s.GetStoredClassVersion(kClassId);
    if (m_bAskStranger) m_oStranger = s.GetStoredClassVersion(T::kClassId);
    return true;
  }
  bool m_bAskStranger = false;
  zSStoredVersion m_oOwn, m_oStranger;
};

// A class that took over its former parent's name position: old files stored "GraphNode" for it.
class GraphNode : public zISerializable {
  Z_REFLECT_OBJECT(GraphNode, zISerializable, 0x7E57100B, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }
  bool Serialize(zISerializer& s) override {
    // m_uExtra came with version 1.1.
    if (!s.IsSaving() && s.GetStoredClassVersion(kClassId).m_uMinor < 1) return true;
    return zSerializeUIntMember(s, m_uExtra, "m_uExtra");
  }
  zUInt32 m_uExtra = 0;
};

class ShaderNode : public GraphNode {
  Z_REFLECT_OBJECT(ShaderNode, GraphNode, 0x7E57100C, concrete)

 public:
  bool AcceptStoredClass(zSStoredClassInfo* info) override {
    return zAcceptFormerClassAsParent(info, "ShaderNode"_zl, "GraphNode"_zl) || GraphNode::AcceptStoredClass(info);
  }
};

// Stored as "OldName" before it was renamed.
class Renamed : public zISerializable {
  Z_REFLECT_OBJECT(Renamed, zISerializable, 0x7E57100D, concrete)

 public:
  bool AcceptStoredClass(zSStoredClassInfo* info) override {
    return zAcceptFormerClassName(info, "OldName"_zl, "Renamed"_zl) || zISerializable::AcceptStoredClass(info);
  }
  bool Serialize(zISerializer& s) override {
    m_oStored = s.GetStoredClassVersion(kClassId);
    return true;
  }
  zSStoredVersion m_oStored;
};

// Takes an old entry where its parent sits and notes the entry the loader showed after it.
class Peeker : public Middle {
  Z_REFLECT_OBJECT(Peeker, Middle, 0x7E571030, concrete)

 public:
  bool AcceptStoredClass(zSStoredClassInfo* info) override {
    if (!info->psStoredName->Equals("OldMiddle"_zl)) return Middle::AcceptStoredClass(info);
    m_bSawNext = info->psNextStoredName != nullptr;
    if (m_bSawNext) m_sNext = *info->psNextStoredName;
    *info->psStoredName = "Middle"_zl;
    return true;
  }
  bool m_bSawNext = false;
  zCString m_sNext;
};

// Named like the engine's billboard renderer settings, whose object-table entries in older files
// name the class's former name.
class zI3dBillboardParticleRendererSettings : public zISerializable {
  Z_REFLECT_OBJECT(zI3dBillboardParticleRendererSettings, zISerializable, 0x7E57100E, concrete)
};

class Abstract : public zISerializable {
  Z_REFLECT_OBJECT(Abstract, zISerializable, 0x7E571009, abstract)
};

class TestCall : public zISerializableCall0 {
  Z_REFLECT_OBJECT(TestCall, zISerializableCall0, 0x7E57100A, concrete)

 public:
  TestCall() { ++g_iLiveObjects; }
  ~TestCall() override { --g_iLiveObjects; }
  void Invoke() override { ++m_iInvoked; }
  void OnConnected(zCSerializableCallSignal0*) override { m_vsEvents->push_back("connected " + std::to_string(m_iTag)); }
  void OnDisconnected(zCSerializableCallSignal0*) override { m_vsEvents->push_back("disconnected " + std::to_string(m_iTag)); }
  int m_iInvoked = 0;
  int m_iTag = 0;
  std::vector<std::string>* m_vsEvents = &m_vsOwnEvents;
  std::vector<std::string> m_vsOwnEvents;
};

class Relay : public zISerializableCall0 {
  Z_REFLECT_OBJECT(Relay, zISerializableCall0, 0x7E571010, concrete)

 public:
  Relay() { ++g_iLiveObjects; }
  ~Relay() override { --g_iLiveObjects; }
  bool Serialize(zISerializer& s) override { return zISerializableCall0::Serialize(s) && m_oCalls.Serialize(s); }
  void Invoke() override { m_oCalls.Fire(); }
  zCSerializableCallSignal0 m_oCalls;
};

// The registry as start-up leaves it, with the classes above: built, static constructors run.
// Answers true on the call that built it (see zBuildTestRegistry).
inline bool BuildTestRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zISerializableCall0), Z_META_ANNOUNCE(T),
      Z_META_ANNOUNCE(A),              Z_META_ANNOUNCE(B),                   Z_META_ANNOUNCE(Node),
      Z_META_ANNOUNCE(Holder),         Z_META_ANNOUNCE(Nest),                Z_META_ANNOUNCE(Notified),
      Z_META_ANNOUNCE(zIApiObject),    Z_META_ANNOUNCE(Gadget),              Z_META_ANNOUNCE(Middle),
      Z_META_ANNOUNCE(Lonely),         Z_META_ANNOUNCE(Probe),               Z_META_ANNOUNCE(Abstract),
      Z_META_ANNOUNCE(TestCall),       Z_META_ANNOUNCE(Relay),               Z_META_ANNOUNCE(zCSerializableCallSignal0),
      Z_META_ANNOUNCE(GraphNode),      Z_META_ANNOUNCE(ShaderNode),          Z_META_ANNOUNCE(Renamed),
      Z_META_ANNOUNCE(Peeker),         Z_META_ANNOUNCE(zI3dBillboardParticleRendererSettings), Z_META_ANNOUNCE(NotifiedHolder),
  };
  return zBuildTestRegistry(kRows);
}

inline zCStringView View(const std::string& text) { return zCStringView(text.c_str(), zUInt32(text.size()) | zSTRING_TRANSIENT); }
inline std::string Std(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

inline const char* kHeader = "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n";

// A whole graph in memory, as a game save writes it.
inline std::string SaveGraph(zISerializable* root, bool cooked = false) {
  zCTStringTextFile text;
  zCTextSaver saver;
  saver.m_bCooked = cooked;
  if (!saver.Open(text) || !saver.SerializeRoot(root, "Save")) return "(save failed)";
  return Std(text.GetText());
}

inline bool LoadGraph(const std::string& data, zISerializable* root) {
  zCTStringTextFile text(View(data));
  zCTextLoader loader;
  return loader.Open(text) && loader.SerializeRoot(root, "Save");
}

// One object without a table, under the name "Object".
inline std::string SaveObject(zISerializable* object) {
  zCTStringTextFile text;
  zCTextSaver saver;
  if (!saver.Open(text) || !saver.SerializeObject(object, "Object")) return "(save failed)";
  return Std(text.GetText());
}

inline bool LoadObject(const std::string& data, zISerializable* object) {
  zCTStringTextFile text(View(data));
  zCTextLoader loader;
  return loader.Open(text) && loader.ReadObject(object, "Object");
}

// Bytes from hexadecimal digit pairs; blanks between them are ignored.
inline std::string Hex(const std::string& digits) {
  std::string bytes;
  std::string pair;
  for (char c : digits) {
    if (c == ' ') continue;
    pair += c;
    if (pair.size() == 2) {
      bytes += char(std::stoi(pair, nullptr, 16));
      pair.clear();
    }
  }
  return bytes;
}

// A string as the binary format stores it: its u32 length, then its characters.
inline std::string BinaryString(const std::string& text) {
  const zUInt32 n = zUInt32(text.size());
  return std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)} + text;
}

inline std::string StdBytes(const zCMemoryStream& stream) { return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize()); }

inline zCMemoryStream StreamOf(const std::string& bytes) {
  zCMemoryStream stream;
  stream.Write(bytes.data(), zUInt32(bytes.size()));
  return stream;
}

// The bytes of the members only, without header or object record.
template <class F>
std::string SaveBinaryValues(F write) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  saver.Attach(&stream);
  write(saver);
  return StdBytes(stream);
}

template <class F>
bool LoadBinaryValues(const std::string& bytes, F read) {
  zCMemoryStream stream = StreamOf(bytes);
  zCBinaryLoader loader;
  loader.Attach(&stream);
  return read(loader);
}

// A whole graph through the binary format in memory.
inline std::string SaveGraphBinary(zISerializable* root, bool cooked = false) {
  zCMemoryStream stream;
  zCBinarySaver saver;
  saver.m_bCooked = cooked;
  if (!saver.Open(stream) || !saver.SerializeRoot(root, "Save")) return "(save failed)";
  return StdBytes(stream);
}

inline bool LoadGraphBinary(const std::string& bytes, zISerializable* root) {
  zCMemoryStream stream = StreamOf(bytes);
  zCBinaryLoader loader;
  return loader.Open(stream) && loader.SerializeRoot(root, "Save");
}

}  // namespace ztest
