#pragma once
// The base of every reflection record (classes, types, members, parameters, aspects, adapters):
// a name, a display label, an id, a flag word and keyed attributes such as the help text and the
// icon. Reflection records and their attributes live on the engine heap and belong to their owner.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Flag bits of a meta item.
inline constexpr zUInt32 zMETA_STATIC = 0x01;    // never deleted by its owner
inline constexpr zUInt32 zMETA_TYPE = 0x02;      // kind bit of types, fields, properties, adapters, parameters
inline constexpr zUInt32 zMETA_CALLABLE = 0x04;  // kind bit of properties, callables, parameters
inline constexpr zUInt32 zMETA_CONST = 0x08;     // const (reference types)
inline constexpr zUInt32 zMETA_DEFAULTS = 0x10;  // class: defaults given; member: a field
inline constexpr zUInt32 zMETA_NATIVE = 0x20;    // basic type, enumeration or "void": no virtual table
inline constexpr zUInt32 zMETA_ABSTRACT = 0x40;  // never instantiated by the registry's users
inline constexpr zUInt32 zMETA_HIDDEN = 0x80;    // not offered for creation in the editor
// On a method the type bit has no kind to tell: it marks a command of the editor (a method without
// parameters that the editor offers on the object).
inline constexpr zUInt32 zMETA_EDITOR_COMMAND = zMETA_TYPE;

// Attribute keys of this subsystem; other subsystems add their own.
inline constexpr zUInt32 zMETA_ATTR_HELP = 14857;
inline constexpr zUInt32 zMETA_ATTR_ICON_PATH = 14858;  // icon text while no icon accessor is installed
inline constexpr zUInt32 zMETA_ATTR_ICON = 14860;       // icon record of the installed accessor

// What a record is, as GetKind answers.
enum zEMetaKind : zInt {
  zMETA_KIND_CLASS = 0,
  zMETA_KIND_POINTER = 1,
  zMETA_KIND_REFERENCE = 2,
  zMETA_KIND_PROPERTY = 3,
  zMETA_KIND_FIELD = 4,
  zMETA_KIND_FUNCTION = 5,
  zMETA_KIND_METHOD = 6,
  zMETA_KIND_PARAMETER = 7,
  zMETA_KIND_ADAPTER = 8,
  zMETA_KIND_ASPECT = 9,
  zMETA_KIND_ENUM_VALUE = 10,
};

// Records that reflection owns come from the engine heap, like the meta classes themselves.
class zCMetaHeapObject {
 public:
  static void* operator new(zSize size);
  static void operator delete(void* block);
};

// A keyed text attached to a meta item. Other subsystems derive larger records under their own keys.
class zCMetaAttribute : public zCMetaHeapObject {
 public:
  explicit zCMetaAttribute(zUInt32 key) : m_uKey(key) {}
  zCMetaAttribute(const zCMetaAttribute&) = delete;
  zCMetaAttribute& operator=(const zCMetaAttribute&) = delete;
  virtual ~zCMetaAttribute() = default;

  zUInt32 m_uKey;
  zCString m_sText;
};

class zCMetaItem : public zCMetaHeapObject {
 public:
  zCMetaItem() = default;
  zCMetaItem(const zCMetaItem&) = delete;
  zCMetaItem& operator=(const zCMetaItem&) = delete;
  virtual ~zCMetaItem();

  // Resets the label and destroys the attributes.
  virtual void Clear();
  virtual zInt GetKind() const = 0;
  virtual const zCString& SetName(const zCStringView& name);
  virtual const zCString& SetLabel(const zCStringView& label);

  const zCString& GetName() const { return m_sName; }
  const zCString& GetLabel() const { return m_sLabel; }
  // The label, or the name when the label is empty.
  const zCString& GetDisplayName() const { return m_sLabel.IsEmpty() ? m_sName : m_sLabel; }
  // "{" display name "}".
  void AppendDisplayNameInBraces(zCString& out) const;
  void AppendDisplayNameInBraces(zCStringW& out) const;

  zUInt32 GetId() const { return m_uId; }
  void SetId(zUInt32 id) { m_uId = id; }
  zUInt32 GetFlags() const { return m_uFlags; }
  bool HasFlags(zUInt32 bits) const { return (m_uFlags & bits) == bits; }
  void SetFlags(zUInt32 set, zUInt32 clear) { m_uFlags = (m_uFlags & ~clear) | set; }

  // Attributes: the item's own list, first match in order.
  const zCTArray<zCMetaAttribute*>& GetAttributes() const { return m_aAttributes; }
  zCMetaAttribute* FindOwnAttribute(zUInt32 key) const;
  // Finds the attribute with the key or appends a new one, then assigns the text.
  const zCString& SetAttribute(zUInt32 key, const zCStringView& text);
  // Takes ownership of a record built by another subsystem.
  zCMetaAttribute* AddAttribute(zCMetaAttribute* attribute);
  // Deletes the record with the key; false when the item holds none.
  bool RemoveAttribute(zUInt32 key);

  // Icons go through the installed icon accessor (attribute 14860), else attribute 14858.
  void SetIcon(const zCStringView& path);
  // The icon text, or the shared empty string.
  const zCString& GetIcon() const;
  bool HasIcon() const;

 protected:
  void ClearItem();

 public:
  zCString m_sName;
  zCString m_sLabel;
  zUInt32 m_uId = 0;
  zUInt32 m_uFlags = 0;
  zCTArray<zCMetaAttribute*> m_aAttributes;
};

// The loaded images of one icon record. The render side makes them (this floor holds no textures)
// and hands them to the record, which owns them from then on.
class zIMetaIconTextures {
 public:
  virtual ~zIMetaIconTextures() = default;
  // Lets go of every image; the next use loads them again.
  virtual void Release() = 0;
};

class zCMetaIconUserData;
// Every icon record of the process, the most recently made first.
class zCMetaIconRegistry : public zCTIntrusiveList<zCMetaIconUserData> {};

// An icon record (attribute 14860): the icon's path, kept as the attribute's text, and the images
// loaded from it. A record links itself into the icon registry while it lives, so that the renderer
// can let go of every icon image at once.
class zCMetaIconUserData : public zCMetaAttribute {
 public:
  zCMetaIconUserData();
  ~zCMetaIconUserData() override;

  const zCString& GetPath() const { return m_sText; }
  // A new path lets go of the images of the old one.
  void SetPath(const zCStringView& path);
  zIMetaIconTextures* GetTextures() const { return m_pTextures; }
  // Takes the images; those it held before are destroyed.
  void SetTextures(zIMetaIconTextures* textures);
  void ReleaseTextures() {
    if (m_pTextures) m_pTextures->Release();
  }

 private:
  friend class zCTIntrusiveList<zCMetaIconUserData>;
  zCMetaIconUserData* m_pNext = nullptr;
  zCMetaIconUserData* m_pPrev = nullptr;
  zCMetaIconRegistry* m_pOwner = nullptr;
  zIMetaIconTextures* m_pTextures = nullptr;
};

// Every record's images let go (the renderer releasing its resources).
void zReleaseMetaIconTextures();

// The accessor through which meta items keep their editor icons: it makes icon records and reads and
// writes their paths.
class zCMetaIconUserDataApi {
 public:
  virtual ~zCMetaIconUserDataApi() = default;
  // Creates an icon record (attribute 14860), appends it to the item's attributes and returns it.
  virtual zCMetaIconUserData* Create(zCMetaItem& item) = 0;
  virtual void SetPath(zCMetaIconUserData& record, const zCStringView& path) = 0;
  virtual const zCString& GetPath(const zCMetaIconUserData& record) const = 0;
};

// The installed accessor, or null; installing null goes back to attribute 14858.
zCMetaIconUserDataApi* zGetIconUserDataApi();
void zSetIconUserDataApi(zCMetaIconUserDataApi* api);
// The accessor that start-up installs unless the editor side replaces it.
zCMetaIconUserDataApi& zGetDefaultIconUserDataApi();
// Init-term callback (priority 7001): installs the default accessor before any class is built.
void zInitTermIconUserDataApi(bool start);

// The shared empty engine string that lookups of texts answer on a miss.
const zCString& zMetaEmptyString();
