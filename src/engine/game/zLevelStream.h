#pragma once
// Level streams: what a level file and a game stream's buffer hold. A header says which of three
// objects follow ("uCGameLevelStreamVersion" 1, then "bHasLevelId", "bHasLevelLinks",
// "bHasLevelData"), then the identifier "*a_pLvlId", the links "*a_pLinks" and the level
// "*a_pLevel", each as a root object graph. Files of object-format version 3 or lower hold the
// level alone, without the header.
//
// A reader asks for any subset: an identifier or links it does not ask for are read into
// throw-away objects, a level it does not ask for is not read, and what it asks for must be in the
// stream. Every routine answers false at the first failure.

#include "common/core/zString.h"
#include "common/streams/zStream.h"

class zISerializer;
class zIGame;
class zCGameScene;
class zCGameLevel;
class zCGameLevelIdentifier;
class zCGameLevelLinks;
class zCGameStream;
class zCResourceRef;

// Both directions; null objects are absent (saving) or not asked for (loading).
bool zSerializeGameLevelStream(zISerializer& serializer, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level);

// Whole files, written through a temporary file that replaces the target only when complete.
bool zSaveLevelStreamText(zSz path, bool cooked, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level);
bool zSaveLevelStreamBinary(zSz path, bool cooked, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level);

// The binary form in memory: the format version word 7, the flag block, the stream.
bool zWriteLevelStreamToBuffer(zIBinaryWriter& stream, bool cooked, zCGameLevelIdentifier* id, zCGameLevelLinks* links,
                               zCGameLevel* level);
// Reads a buffer written so from its beginning; the objects read are told OnLoaded.
bool zReadLevelStreamFromBuffer(zIBinaryReader& stream, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level);
// A text level file; on failure the number of the line the read stopped at goes to failedLine.
bool zReadLevelStreamFromText(zSz path, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level,
                              zUInt64* failedLine = nullptr);

// The links, respectively the identifier, of the level file a reference names. Names from data
// open nothing outside the data root. The identifier answers true only for a read identifier that
// names a level: a path that is not null and a unique id that is not zero.
bool zReadLevelLinks(const zCResourceRef& ref, zCGameLevelLinks* links);
bool zReadLevelIdentifier(const zCResourceRef& ref, zCGameLevelIdentifier* id);

// Reads a level file (binary unless the path ends in ".zt") between the loading display's start and
// end, gives the level and its objects the game and attaches the level to the scene.
bool zLoadLevelFileIntoScene(zSz path, zCGameScene* scene, zIGame* game, zCGameLevel* level, bool postRegister,
                             zCGameLevelIdentifier* id, zCGameLevelLinks* links);
// The same from a binary level stream in memory.
bool zLoadLevelBufferIntoScene(zIBinaryReader& stream, zCGameScene* scene, zIGame* game, zCGameLevel* level,
                               bool postRegister, zCGameLevelIdentifier* id, zCGameLevelLinks* links);

// A level from a game stream: from its buffer when it has one, else from its text file; true with
// nothing read when it has neither.
bool zReadGameStreamLevel(const zCGameStream& stream, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level);
