#pragma once
// A small reflected class tree for the reflection tests:
//
//   zISerializable ─ Shape (abstract) ─┬─ Circle
//                                      └─ Polygon ── Square
//   Counted (a root value class that counts its live instances)
//   Sealed (constructs only from a value, never copies)

#include "common/reflection/zSerializable.h"

#include <gtest/gtest.h>

namespace ztest {

inline int g_iLiveCounted = 0;
inline int g_iLiveShapes = 0;

class Shape : public zISerializable {
  Z_REFLECT_OBJECT(Shape, zISerializable, 0x7E570001, abstract)

 public:
  Shape() { ++g_iLiveShapes; }
  Shape(const Shape&) { ++g_iLiveShapes; }
  ~Shape() override { --g_iLiveShapes; }
  virtual float Area() const = 0;

  float m_fX = 0.0f;
  float m_fY = 0.0f;
};

class Circle : public Shape {
  Z_REFLECT_OBJECT(Circle, Shape, 0x7E570002, concrete)

 public:
  float Area() const override { return 3.0f * m_fRadius * m_fRadius; }
  float m_fRadius = 1.0f;
};

class Polygon : public Shape {
  Z_REFLECT_OBJECT(Polygon, Shape, 0x7E570003, concrete)

 public:
  float Area() const override { return 0.0f; }
  int m_iCorners = 3;
};

class Square : public Polygon {
  Z_REFLECT_OBJECT(Square, Polygon, 0x7E570004, concrete)

 public:
  Square() { m_iCorners = 4; }
  double m_dSide = 2.0;
};

class Counted {
  Z_REFLECT(Counted, zCNullClass, 0x7E570005, concrete)

 public:
  Counted() { ++g_iLiveCounted; }
  Counted(const Counted& other) : m_iValue(other.m_iValue) { ++g_iLiveCounted; }
  // Assignment copies the value into an object already counted.
  Counted& operator=(const Counted&) = default;
  ~Counted() { --g_iLiveCounted; }
  int m_iValue = 3;
};

class Sealed {
  Z_REFLECT(Sealed, zCNullClass, 0x7E570006, concrete)

 public:
  explicit Sealed(int value) : m_iValue(value) {}
  Sealed(const Sealed&) = delete;
  int m_iValue;
};

}  // namespace ztest
