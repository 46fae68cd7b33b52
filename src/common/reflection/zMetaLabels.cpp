// Labels made from member names: the editor shows "Msg delay" for m_fMsgDelay and "Get distance to"
// for Sc_GetDistanceTo when the declaring code gave no label of its own.

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaMember.h"

namespace {

// Plain ASCII range tests, independent of any locale. A byte outside these ranges is neither upper
// case, lower case nor digit, so the label makers copy it unchanged.
bool zIsUpper(zCharA c) { return c >= 'A' && c <= 'Z'; }
bool zIsLower(zCharA c) { return c >= 'a' && c <= 'z'; }
bool zIsDigit(zCharA c) { return c >= '0' && c <= '9'; }
zCharA zToUpper(zCharA c) { return zIsLower(c) ? zCharA(c - 'a' + 'A') : c; }
zCharA zToLower(zCharA c) { return zIsUpper(c) ? zCharA(c - 'A' + 'a') : c; }

void zSkipUnderscores(zCStringView& text) {
  while (text.StartsWithChar('_')) text.Skip();
}

// Removes the prefix when the text starts with it.
bool zCutPrefix(zCStringView& text, const zCStringView& prefix) {
  // A mismatch leaves the view as it was, so callers can try several prefixes in a row without
  // restoring anything.
  if (!text.StartsWith(prefix)) return false;
  text.Skip(prefix.GetLength());
  return true;
}

}  // namespace

zCString zStripMemberPrefix(const zCStringView& text) {
  zCStringView rest = text;
  zSkipUnderscores(rest);
  // Each cut works on what the one before it left, and the comparison is case-sensitive:
  // "UiScOpen" loses both prefixes. The second underscore skip is for names such as "Sc_Open",
  // where the cut exposes a new leading "_".
  zCutPrefix(rest, "Ui"_zl);
  zCutPrefix(rest, "UI"_zl);
  zCutPrefix(rest, "Sc"_zl);
  zCutPrefix(rest, "SC"_zl);
  zSkipUnderscores(rest);
  return zCString(rest);
}

zCString zMakeMemberLabel(const zCStringView& text) {
  zCString label;
  const zUInt32 length = text.GetLength();
  if (length == 0) return label;
  // The first character is handled before the loop because it never gets a space in front.
  label.AppendChar(zToUpper(text[0]));
  for (zUInt32 i = 1; i < length; ++i) {
    const zCharA c = text[i];
    if (zIsDigit(c)) {
      label.AppendChar(' ');
      label.AppendChar(c);
    } else if (zIsUpper(c)) {
      // Each capital starts its own word, so runs of capitals are spread out: "HTTPPort" becomes
      // "H t t p port".
      label.AppendChar(' ');
      label.AppendChar(zToLower(c));
    } else if (c == '_') {
      label.AppendChar(' ');
    } else {
      label.AppendChar(c);
    }
  }
  return label;
}

namespace {

zCString zFieldLabel(const zCString& name) {
  for (zUInt32 i = 0; i < name.GetLength(); ++i) {
    // Whatever precedes the first capital is dropped as a prefix: in "m_fMsgDelay" that capital is
    // at index 3, so "MsgDelay" is turned into words.
    if (zIsUpper(name[i])) return zMakeMemberLabel(name.ViewFrom(i));
  }
  // With an empty label the display name falls back to the field's name.
  return zCString();
}

zCString zPropertyLabel(const zCString& name) {
  zCStringView accessor = name;
  // An accessor pair "Getter/Setter" is labelled after its setter.
  const zCStringView slash = accessor.FindChar('/');
  // The view found starts at the slash itself, so one character is dropped: "GetSpeed/SetSpeed"
  // continues as "SetSpeed" and ends as "Speed".
  if (slash.GetLength() != 0) accessor = slash.ViewFrom(1);
  // This string must stay a named local, because the view below points into it until the label is
  // made.
  const zCString stripped = zStripMemberPrefix(accessor);
  zCStringView rest = stripped;
  for (const zCStringView verb : {"Is"_zl, "Get"_zl, "Set"_zl}) {
    // A verb goes only when a capital follows: "IsOpen" becomes "Open", but "Issue" and a bare
    // "Get" stay whole. The verbs are tried once each in this order, so "SetIsOpen" keeps its "Is"
    // and gives "Is open".
    if (rest.StartsWith(verb) && verb.GetLength() < rest.GetLength() && zIsUpper(rest[verb.GetLength()])) {
      rest.Skip(verb.GetLength());
    }
  }
  return zMakeMemberLabel(rest);
}

}  // namespace

void zMakeMissingLabel(zCMetaAttachable& member) {
  // A label that is already there is kept, which also makes a second run harmless.
  if (!member.GetLabel().IsEmpty()) return;
  switch (member.GetKind()) {
    case zMETA_KIND_METHOD:
      // The kind is what permits this cast. Unlike properties, methods keep their verb.
      member.SetLabel(zMakeMemberLabel(static_cast<zCMetaCallable&>(member).GetStrippedName()));
      break;
    case zMETA_KIND_FIELD:
      member.SetLabel(zFieldLabel(member.GetName()));
      break;
    case zMETA_KIND_PROPERTY:
      member.SetLabel(zPropertyLabel(member.GetName()));
      break;
    default:
      break;
  }
}

void zGenerateDummyLabels(bool start) {
  if (!start) return;
  const zCTArray<zCMetaClass*>& classes = zCMetaClassLister::Get().GetClasses();
  for (zUInt i = 0; i < classes.GetCount(); ++i) {
    zCMetaClass* meta = classes[i];
    for (zCMetaMethod* method : meta->GetMethods()) zMakeMissingLabel(*method);
    for (zCMetaField* field : meta->GetFields()) zMakeMissingLabel(*field);
    for (zCMetaProperty* property : meta->GetProperties()) zMakeMissingLabel(*property);
  }
}

// Labels a property by comparing its two accessor names. "GetMsgDelay" and "SetMsgDelay" both
// reduce to "MsgDelay" and give "Msg delay". When the remainders differ, as for "GetSpeed" without
// a setter, the full name becomes the label.
void zCMetaClass::MakePropertyLabel(zCMetaProperty* property, const zCStringView& setterName, const zCStringView& getterName) {
  property->SetName(setterName.IsEmpty() ? getterName : setterName);
  zCStringView getter = getterName;
  zCStringView setter = setterName;
  // The forms with an underscore come first: cutting "UI" from "UI_GetSpeed" would leave
  // "_GetSpeed", which "Get" no longer matches.
  for (const zCStringView prefix : {"UI_"_zl, "Ui_"_zl, "UI"_zl, "Ui"_zl, "Sc_"_zl}) {
    zCutPrefix(getter, prefix);
    zCutPrefix(setter, prefix);
  }
  if (!zCutPrefix(getter, "Get"_zl)) zCutPrefix(getter, "Is"_zl);
  zCutPrefix(setter, "Set"_zl);
  if (!getter.Equals(setter)) {
    property->SetLabel(property->GetName());
    return;
  }
  // The words are built in the property's own accessor text, replacing what it held. Only capitals
  // are split here, so "Pos2D" gives "Pos2 d", not the "Pos 2 d" of zMakeMemberLabel.
  zCString& words = property->m_sAccessor;
  words.Clear();
  for (zUInt32 i = 0; i < getter.GetLength(); ++i) {
    const zCharA c = getter[i];
    if (i != 0 && zIsUpper(c)) {
      words.AppendChar(' ');
      words.AppendChar(zToLower(c));
    } else {
      words.AppendChar(c);
    }
  }
  property->SetLabel(words);
}
