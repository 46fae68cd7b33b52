#pragma once
// What the logic objects' classes of the "Script & structure" category declare alike.

#include "common/core/zTypes.h"

class zCMetaClass;

// The label and icon, the category, the version and the flag of classes that offer script methods.
void zDeclareLogicClass(zCMetaClass* meta, zSz label, zSz icon, zUInt16 major, zUInt16 minor);
