#include "engine/render/zMesh.h"
