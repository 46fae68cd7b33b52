#pragma once
// The rows a hex kind adds to its tool tip, and the pieces the kinds share to fill them, to format
// their abilities' texts and to find the named points of their mesh.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zFormatBraces.h"
#include "common/files/zResource.h"
#include "game/ship/zVhShipHexSpecialAbility.h"

class zCGeometry;
class zCVhGameUiManager;
class zCVhLocator;
class zI3dGraphNode;

// One row of a hex's tool tip: its picture, its title and value texts, and the value the row shows
// beside its title.
struct zSVhToolTipRow {
  zCResourceRef m_oPicto;
  zCString m_sTitle;
  zCTArray<zCString> m_asTexts;
  zInt32 m_iValue = 0;
};
Z_DECLARE_RELOCATABLE(zSVhToolTipRow);

// The rows' pictures, appended in the rows' order: a kind's tool-tip pictos are those of its rows.
void zVhAppendRowPictos(const zCTArray<zSVhToolTipRow>& rows, zCTArray<zCResourceRef>& pictos);

// A picture of the tool tips' pictos folder, as a texture reference of the "White" archive.
zCResourceRef zVhToolTipPicto(zSz stream);

// The keys of a card row in the card-description workbook.
struct zSVhCardRowKeys {
  zUInt32 m_uName;
  zUInt32 m_uDetail;
  zUInt32 m_uNote;
};

// A row with the picture, the card's name as title and, as its one text, the bullet list of the
// detail (its "{0}" = iDetailValue) and the note; iCount is the row's value. Without a HUD the row
// has its picture and value only.
void zVhAddCardPictoRow(zCTArray<zSVhToolTipRow>& rows, zCVhGameUiManager* pHud, zSz picto, const zSVhCardRowKeys& keys,
                        zInt32 iDetailValue, zInt32 iCount);

// The locator on the named point of the hex's mesh geometry, placed by the hex's node; a geometry
// without that point (or none) leaves the locator standing for the node alone.
void zVhBindHexPoint(zCVhLocator& locator, zI3dGraphNode* pNode, const zCGeometry* pGeometry, const zCStringView& name);

// The ability's run-time text: its description's sentence with the values in place of "{0}" and
// the following, when the description names a sentence set; the text is left as it was otherwise.
template <class... Args>
void zVhFormatAbilityText(zCVhShipHexSpecialAbilitySettings& ability, const Args&... values) {
  if (ability.m_lsAbilityDesc.m_oTable.IsNull()) return;
  ability.m_sRuntimeText.Clear();
  if constexpr (sizeof...(values) == 0) {
    ability.m_sRuntimeText = ability.m_lsAbilityDesc.GetText();
  } else {
    zFormatBraces(ability.m_lsAbilityDesc.GetText().GetText(), ability.m_sRuntimeText, values...);
  }
}
