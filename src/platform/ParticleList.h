#pragma once

#include <cstddef>
#include <vector>

#include "platform/Vector3.h"

namespace rollway {

struct Particle {
  Vector3 position;  // world space
  Vector3 velocity;
  float size = 1.0f;
  float age = 0.0f;
  float lifetime = 1.0f;
  float spin = 0.0f;  // degrees about the particle's own up axis
};

// A system's particles in the order they were emitted, one list for each field: a step runs
// down each list at once, several particles an instruction. The same index in every list is
// one particle.
struct ParticleList {
  std::vector<float> x, y, z;     // position
  std::vector<float> vx, vy, vz;  // velocity
  std::vector<float> size, age, lifetime, spin;

  std::size_t Size() const { return age.size(); }
  Vector3 Position(std::size_t i) const { return {x[i], y[i], z[i]}; }
  Particle operator[](std::size_t i) const {
    return {Position(i), {vx[i], vy[i], vz[i]}, size[i], age[i], lifetime[i], spin[i]};
  }
  void Add(const Particle& p) {
    x.push_back(p.position.x);
    y.push_back(p.position.y);
    z.push_back(p.position.z);
    vx.push_back(p.velocity.x);
    vy.push_back(p.velocity.y);
    vz.push_back(p.velocity.z);
    size.push_back(p.size);
    age.push_back(p.age);
    lifetime.push_back(p.lifetime);
    spin.push_back(p.spin);
  }
  // Calls `f` on each list, the same way for all.
  template <typename F>
  void ForEachList(F&& f) {
    for (std::vector<float>* list : {&x, &y, &z, &vx, &vy, &vz, &size, &age, &lifetime, &spin}) {
      f(*list);
    }
  }
};

}  // namespace rollway
