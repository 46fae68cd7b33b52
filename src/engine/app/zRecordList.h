#pragma once
// The record list: the application core's list of {first text, second text, rank} records, which
// it fills while it runs and frees at exit, and the views that list the records by rank.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

struct zSRecord {
  zCString m_sFirst;
  zCString m_sSecond;
  zInt32 m_iRank;
};
Z_DECLARE_RELOCATABLE(zSRecord);

using zCRecordList = zCTArray<zSRecord>;
// Record pointers in rank order.
using zCRecordView = zCTArray<const zSRecord*>;
// Rank-ordered views keyed by the records' first text.
using zCRecordViewMap = zCTMap<zCString, zCRecordView>;

// The process-wide record list, and the list that is current (this one, from static initialisation
// until exit).
extern zCRecordList zRecordList;
zCRecordList* zGetCurrentRecordList();

// Appends a record holding copies of both texts and the rank.
zSRecord& zAppendRecord(zCRecordList& list, const zCStringView& first, const zCStringView& second, zInt32 iRank);

// Fills out (emptied first) with the records whose rank exceeds the threshold, by rank from the
// lowest, records of equal rank in list order.
void zBuildRankedRecordView(const zCRecordList& list, zInt32 iThreshold, zCRecordView& out);
// The same per first text: each record goes, in the same order, into the view that out holds for
// its first text, which is created when the first such record comes. Views already in out are
// added to.
void zBuildRankedRecordViews(const zCRecordList& list, zInt32 iThreshold, zCRecordViewMap& out);
