#include "engine/app/zRecordList.h"

constinit zCRecordList zRecordList;

namespace {

constinit zCRecordList* g_pCurrentRecordList = &zRecordList;

// Files the record after every record of a lower or equal rank, so that equal ranks keep the order
// in which they were filed.
void FileByRank(zCRecordView& view, const zSRecord* pRecord) {
  zUInt index = view.GetCount();
  while (index > 0 && view[index - 1]->m_iRank > pRecord->m_iRank) --index;
  view.Insert(index, pRecord);
}

}  // namespace

zCRecordList* zGetCurrentRecordList() { return g_pCurrentRecordList; }

zSRecord& zAppendRecord(zCRecordList& list, const zCStringView& first, const zCStringView& second, zInt32 iRank) {
  list.Append(zSRecord{zCString(first), zCString(second), iRank});
  return list.GetLast();
}

void zBuildRankedRecordView(const zCRecordList& list, zInt32 iThreshold, zCRecordView& out) {
  out.Clear();
  for (zUInt i = 0; i < list.GetCount(); ++i)
    if (list[i].m_iRank > iThreshold) FileByRank(out, &list[i]);
}

void zBuildRankedRecordViews(const zCRecordList& list, zInt32 iThreshold, zCRecordViewMap& out) {
  for (zUInt i = 0; i < list.GetCount(); ++i) {
    const zSRecord& record = list[i];
    if (record.m_iRank <= iThreshold) continue;
    zCRecordView* pView = out.Find(record.m_sFirst);
    if (!pView) pView = &out.Insert(record.m_sFirst, zCRecordView())->m_Value;
    FileByRank(*pView, &record);
  }
}
