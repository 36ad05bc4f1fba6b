#pragma once
#include <cstring>

// Four floats operated on together (GCC's and clang's vector extension): each lane rounds exactly as the
// same operation on one float, so a loop over independent values may take them four at a time and give
// the same bits.
namespace pack::simd {

using Float4 = float __attribute__((vector_size(16)));

inline Float4 load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

inline void store4(float* p, Float4 v) { std::memcpy(p, &v, sizeof v); }

inline Float4 splat4(float x) { return Float4{x, x, x, x}; }

}  // namespace pack::simd
