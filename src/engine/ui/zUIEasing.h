#pragma once
// Shaping of a value that moves between two bounds a and b: x at a gives a, x at b gives b, and the
// pace in between follows a quarter or half cosine. Components, logic objects and the script
// functions share them. Nothing is clamped: an x beyond the bounds follows the curve past its end.

// Slow at both ends.
float zEaseInOut(float x, float a, float b);
// Slow start, fast end.
float zEaseIn(float x, float a, float b);
// Fast start, slow end.
float zEaseOut(float x, float a, float b);
