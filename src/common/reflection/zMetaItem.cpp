/*
 * Implements items that own a list of keyed attributes, and keeps an item's icon as one of them.
 * With an icon API installed, the icon is a record under zMETA_ATTR_ICON that can hold textures
 * and is linked into a registry; without one, it is plain text under zMETA_ATTR_ICON_PATH. Neither
 * form is looked up while the other is in force, so the API must be installed before setting icons
 * that are to be read through it.
 */
#include "common/reflection/zMetaItem.h"

#include "common/core/zHeap.h"

#include <new>

void* zCMetaHeapObject::operator new(zSize size) {
  void* block = zAlloc(size);
  // An ordinary operator new must not return null, because the new expression would construct
  // there without checking; failure therefore becomes an exception.
  if (!block) throw std::bad_alloc();
  return block;
}

void zCMetaHeapObject::operator delete(void* block) { zFree(block); }

const zCString& zMetaEmptyString() {
  static const zCString s_sEmpty;
  return s_sEmpty;
}

// ---------------------------------------------------------------------------------------------------

zCMetaItem::~zCMetaItem() { ClearItem(); }

void zCMetaItem::Clear() { ClearItem(); }

void zCMetaItem::ClearItem() {
  // The name survives a clear; only the label and the attributes go.
  m_sLabel.Clear();
  for (zCMetaAttribute* attribute : m_aAttributes) delete attribute;
  m_aAttributes.Clear();
}

const zCString& zCMetaItem::SetName(const zCStringView& name) { return m_sName = name; }
const zCString& zCMetaItem::SetLabel(const zCStringView& label) { return m_sLabel = label; }

void zCMetaItem::AppendDisplayNameInBraces(zCString& out) const {
  out.AppendChar('{');
  out.Append(GetDisplayName());
  out.AppendChar('}');
}

void zCMetaItem::AppendDisplayNameInBraces(zCStringW& out) const {
  out.AppendChar(u'{');
  out.Append(zCStringView(GetDisplayName()));
  out.AppendChar(u'}');
}

zCMetaAttribute* zCMetaItem::FindOwnAttribute(zUInt32 key) const {
  for (zCMetaAttribute* attribute : m_aAttributes) {
    if (attribute->m_uKey == key) return attribute;
  }
  return nullptr;
}

const zCString& zCMetaItem::SetAttribute(zUInt32 key, const zCStringView& text) {
  zCMetaAttribute* attribute = FindOwnAttribute(key);
  if (!attribute) attribute = AddAttribute(new zCMetaAttribute(key));
  return attribute->m_sText = text;
}

zCMetaAttribute* zCMetaItem::AddAttribute(zCMetaAttribute* attribute) {
  // The item takes ownership, so the attribute must come from new. Keys are not compared: if two
  // attributes share a key, lookups find the earlier one until RemoveAttribute deletes it, and
  // then the later one.
  m_aAttributes.Append(attribute);
  return attribute;
}

bool zCMetaItem::RemoveAttribute(zUInt32 key) {
  for (zUInt i = 0; i < m_aAttributes.GetCount(); ++i) {
    if (m_aAttributes[i]->m_uKey == key) {
      delete m_aAttributes[i];
      m_aAttributes.RemoveAt(i);
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Icons

namespace {

zCMetaIconUserDataApi* g_pIconApi = nullptr;

class zCDefaultIconUserDataApi final : public zCMetaIconUserDataApi {
 public:
  zCMetaIconUserData* Create(zCMetaItem& item) override {
    auto* record = new zCMetaIconUserData();
    item.AddAttribute(record);
    return record;
  }
  void SetPath(zCMetaIconUserData& record, const zCStringView& path) override { record.SetPath(path); }
  const zCString& GetPath(const zCMetaIconUserData& record) const override { return record.GetPath(); }
};

// Never destroyed: records of static meta items may outlive this unit.
zCMetaIconRegistry& IconRegistry() {
  static zCMetaIconRegistry* s_pRegistry = new zCMetaIconRegistry();
  return *s_pRegistry;
}

}  // namespace

zCMetaIconUserData::zCMetaIconUserData() : zCMetaAttribute(zMETA_ATTR_ICON) { IconRegistry().LinkFront(this); }

zCMetaIconUserData::~zCMetaIconUserData() {
  // The owner pointer tells whether the record is linked. Unlinking has to happen before the
  // memory goes, or a walk over the registry would reach a dead record.
  if (m_pOwner) zCMetaIconRegistry::Unlink(this);
  delete m_pTextures;
}

void zCMetaIconUserData::SetPath(const zCStringView& path) {
  m_sText = path;
  ReleaseTextures();
}

void zCMetaIconUserData::SetTextures(zIMetaIconTextures* textures) {
  // Without this return, setting the same pointer again would delete the textures that the record
  // is about to keep.
  if (textures == m_pTextures) return;
  delete m_pTextures;
  m_pTextures = textures;
}

void zReleaseMetaIconTextures() {
  zCMetaIconRegistry& registry = IconRegistry();
  // The step to the next record reads the current one after its release, so ReleaseTextures must
  // neither unlink nor destroy the record.
  for (zCMetaIconUserData* record = registry.Begin(); !zCMetaIconRegistry::AtEnd(record); record = zCMetaIconRegistry::Next(record))
    record->ReleaseTextures();
}

zCMetaIconUserDataApi* zGetIconUserDataApi() { return g_pIconApi; }
void zSetIconUserDataApi(zCMetaIconUserDataApi* api) { g_pIconApi = api; }

zCMetaIconUserDataApi& zGetDefaultIconUserDataApi() {
  // Never destroyed: icon records may be read by static objects that outlive this unit.
  static zCDefaultIconUserDataApi* s_pApi = new zCDefaultIconUserDataApi();
  return *s_pApi;
}

void zInitTermIconUserDataApi(bool start) {
  if (start) zSetIconUserDataApi(&zGetDefaultIconUserDataApi());
}

void zCMetaItem::SetIcon(const zCStringView& path) {
  if (zCMetaIconUserDataApi* api = g_pIconApi) {
    // The cast relies on the key: an attribute stored under zMETA_ATTR_ICON has to be a
    // zCMetaIconUserData, so SetAttribute must not create a plain one there.
    auto* record = static_cast<zCMetaIconUserData*>(FindOwnAttribute(zMETA_ATTR_ICON));
    if (!record) record = api->Create(*this);
    if (record) api->SetPath(*record, path);
    return;
  }
  SetAttribute(zMETA_ATTR_ICON_PATH, path);
}

const zCString& zCMetaItem::GetIcon() const {
  if (zCMetaIconUserDataApi* api = g_pIconApi) {
    const auto* record = static_cast<const zCMetaIconUserData*>(FindOwnAttribute(zMETA_ATTR_ICON));
    return record ? api->GetPath(*record) : zMetaEmptyString();
  }
  const zCMetaAttribute* record = FindOwnAttribute(zMETA_ATTR_ICON_PATH);
  return record ? record->m_sText : zMetaEmptyString();
}

bool zCMetaItem::HasIcon() const {
  // Tests for the attribute, not its text, so an icon set to an empty path still counts.
  return FindOwnAttribute(g_pIconApi ? zMETA_ATTR_ICON : zMETA_ATTR_ICON_PATH) != nullptr;
}
