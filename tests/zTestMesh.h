#pragma once
// A polygon appended to a mesh of the model layer, corner by corner, as a reader fills one.

#include "platform/zmodel/zmodelApi.h"

#include <initializer_list>

inline void zAddTestPolygon(zmodel::Mesh& mesh, std::initializer_list<int> corners) {
  mesh.polygonVertices.insert(mesh.polygonVertices.end(), corners.begin(), corners.end());
  mesh.polygonStarts.push_back(int(mesh.polygonVertices.size()));
}
