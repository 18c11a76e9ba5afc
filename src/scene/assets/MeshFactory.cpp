#include "scene/assets/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>

namespace rollway::meshes {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Normalized(Vector3 v) {
  const float length = std::sqrt(v.SquaredLength());
  return length > 0.0f ? v * (1.0f / length) : Vector3::Up();
}

std::uint32_t AddVertex(Mesh& mesh, Vector3 position, Vector3 normal, Vector2 uv) {
  mesh.positions.push_back(position);
  mesh.normals.push_back(normal);
  mesh.uvs.push_back(uv);
  return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

void AddQuad(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
  mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

// A flat-shaded triangle whose normal points away from the mesh's centre; `uvAt` gives each
// corner's texture coordinates, the texture's middle without it.
template <class UvAt>
void AddFacet(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c, UvAt uvAt) {
  Vector3 normal = Normalized(Cross(b - a, c - a));
  if (normal.Dot(a + b + c) < 0.0f) normal = -normal;
  for (Vector3 p : {a, b, c}) mesh.indices.push_back(AddVertex(mesh, p, normal, uvAt(p)));
}

void AddFacet(Mesh& mesh, Vector3 a, Vector3 b, Vector3 c) {
  AddFacet(mesh, a, b, c, [](Vector3) { return Vector2{0.5f, 0.5f}; });
}

// The renderer draws the game's left-handed world: a front face winds clockwise seen from
// outside, so (b - a) x (c - a) points into the mesh. Generators need not care; this fixes it.
MeshPtr Finish(Mesh mesh, std::string name) {
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vector3 a = mesh.positions[mesh.indices[i]];
    const Vector3 b = mesh.positions[mesh.indices[i + 1]];
    const Vector3 c = mesh.positions[mesh.indices[i + 2]];
    const Vector3 outward = mesh.normals[mesh.indices[i]] + mesh.normals[mesh.indices[i + 1]] +
                            mesh.normals[mesh.indices[i + 2]];
    if (Cross(b - a, c - a).Dot(outward) > 0.0f)
      std::swap(mesh.indices[i + 1], mesh.indices[i + 2]);
  }
  mesh.name = std::move(name);
  return std::make_shared<const Mesh>(std::move(mesh));
}

// Samples across one side of a bevelled box: the flat part, with `steps` more around each edge.
std::vector<float> BevelSamples(float half, float bevel, int steps) {
  std::vector<float> samples;
  for (int k = 0; k <= steps; ++k) {
    samples.push_back(-(half - bevel) - bevel * std::cos(kPi * 0.5f * static_cast<float>(k) /
                                                         static_cast<float>(steps)));
  }
  for (int k = 0; k <= steps; ++k) {
    samples.push_back((half - bevel) + bevel * std::sin(kPi * 0.5f * static_cast<float>(k) /
                                                        static_cast<float>(steps)));
  }
  return samples;
}

// `steps` more samples round each quarter of an edge.
Mesh RoundedBox(Vector3 size, float bevel, int steps) {
  Mesh mesh;
  const Vector3 half = size * 0.5f;
  bevel = std::min({bevel, half.x, half.y, half.z});
  const Vector3 inner = half - Vector3{bevel, bevel, bevel};
  const std::vector<float> xs = BevelSamples(half.x, bevel, steps);
  const std::vector<float> ys = BevelSamples(half.y, bevel, steps);
  const std::vector<float> zs = BevelSamples(half.z, bevel, steps);
  auto project = [&](Vector3 p) {
    const Vector3 core{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                       std::clamp(p.z, -inner.z, inner.z)};
    const Vector3 normal = Normalized(p - core);
    return std::pair{core + normal * bevel, normal};
  };
  // Each face: which axis is fixed, at which sign, and the sample lists of the other two.
  struct Face {
    int axis;
    float sign;
  };
  for (const Face face :
       {Face{0, 1}, Face{0, -1}, Face{1, 1}, Face{1, -1}, Face{2, 1}, Face{2, -1}}) {
    const std::vector<float>& a = face.axis == 0 ? ys : xs;
    const std::vector<float>& b = face.axis == 2 ? ys : zs;
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (float s : a) {
      for (float t : b) {
        Vector3 p;
        if (face.axis == 0) p = {face.sign * half.x, s, t};
        if (face.axis == 1) p = {s, face.sign * half.y, t};
        if (face.axis == 2) p = {s, t, face.sign * half.z};
        const auto [position, normal] = project(p);
        AddVertex(mesh, position, normal, {s / size.x + 0.5f, t / size.z + 0.5f});
      }
    }
    const auto rows = static_cast<std::uint32_t>(a.size());
    const auto cols = static_cast<std::uint32_t>(b.size());
    for (std::uint32_t i = 0; i + 1 < rows; ++i) {
      for (std::uint32_t j = 0; j + 1 < cols; ++j) {
        const std::uint32_t q = base + i * cols + j;
        AddQuad(mesh, q, q + 1, q + cols + 1, q + cols);
      }
    }
  }
  return mesh;
}

}  // namespace

MeshPtr Sphere(float radius, int segments) {
  Mesh mesh;
  const int rings = segments / 2;
  for (int ring = 0; ring <= rings; ++ring) {
    const float theta = kPi * static_cast<float>(ring) / static_cast<float>(rings);
    for (int step = 0; step <= segments; ++step) {
      const float phi = 2.0f * kPi * static_cast<float>(step) / static_cast<float>(segments);
      const Vector3 normal{std::sin(theta) * std::cos(phi), std::cos(theta),
                           std::sin(theta) * std::sin(phi)};
      AddVertex(mesh, normal * radius, normal,
                {static_cast<float>(step) / static_cast<float>(segments),
                 1.0f - static_cast<float>(ring) / static_cast<float>(rings)});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t ring = 0; ring < static_cast<std::uint32_t>(rings); ++ring) {
    for (std::uint32_t step = 0; step < static_cast<std::uint32_t>(segments); ++step) {
      const std::uint32_t a = ring * row + step;
      AddQuad(mesh, a, a + 1, a + row + 1, a + row);
    }
  }
  return Finish(std::move(mesh), "Sphere");
}

MeshPtr Box(Vector3 size, Vector2 uvTile) {
  Mesh mesh;
  const Vector3 half = size * 0.5f;
  // Each face: its normal and two tangent axes.
  const std::array<std::array<Vector3, 3>, 6> faces = {{
      {{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}},
      {{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}},
      {{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
      {{{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}},
      {{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}},
      {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}},
  }};
  auto along = [](Vector3 v, Vector3 axis) { return v.Dot(axis); };
  for (const auto& [normal, u, v] : faces) {
    const float nh = std::abs(along(half, normal));
    const float uh = std::abs(along(half, u));
    const float vh = std::abs(along(half, v));
    std::uint32_t corners[4];
    const float signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
      const Vector3 p = normal * nh + u * (signs[i][0] * uh) + v * (signs[i][1] * vh);
      // Across the width the pattern spans the face once from its left edge; along it, tiles.
      corners[i] =
          AddVertex(mesh, p, normal, {(along(p, u) + uh) / uvTile.x, along(p, v) / uvTile.y});
    }
    AddQuad(mesh, corners[0], corners[1], corners[2], corners[3]);
  }
  return Finish(std::move(mesh), "Box");
}

MeshPtr BevelledBlock(Vector3 size, float bevel) {
  Mesh mesh = RoundedBox(size, bevel, 4);
  // Far off, one step round each quarter edge: on the same rounded surface, with the same
  // texture coordinates, in a ninth of the triangles; where the rounding itself is under a pixel.
  Mesh light = RoundedBox(size, bevel, 1);
  mesh.lighterDetail = std::min({bevel, size.x * 0.5f, size.y * 0.5f, size.z * 0.5f});
  mesh.lighter = Finish(std::move(light), "BevelledBlock Light");
  return Finish(std::move(mesh), "BevelledBlock");
}

MeshPtr ChamferedBlock(Vector3 size, float chamfer) {
  Mesh mesh;
  const Vector3 half = size * 0.5f;
  chamfer = std::min({chamfer, half.x, half.y, half.z});
  const float h[3] = {half.x, half.y, half.z};
  const float in[3] = {half.x - chamfer, half.y - chamfer, half.z - chamfer};
  // The corner of the face across `axis` nearest the inner box's corner of signs `c`. Its normal
  // is the face's: the cuts between faces shade round, as a bevel does.
  auto at = [&](int axis, const float(&c)[3]) {
    float p[3];
    float n[3] = {0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 3; ++k) p[k] = k == axis ? c[k] * h[k] : c[k] * in[k];
    n[axis] = c[axis];
    // A light band round the middle, as on the bevelled blocks.
    return AddVertex(mesh, {p[0], p[1], p[2]}, {n[0], n[1], n[2]}, {0.5f, p[1] / size.y + 0.5f});
  };
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    for (float s : {-1.0f, 1.0f}) {
      // The flat face, then the cuts along its two edges towards the next axis round.
      float c[4][3];
      const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
      for (int i = 0; i < 4; ++i) {
        c[i][axis] = s;
        c[i][u] = corners[i][0];
        c[i][v] = corners[i][1];
      }
      AddQuad(mesh, at(axis, c[0]), at(axis, c[1]), at(axis, c[2]), at(axis, c[3]));
      for (float t : {-1.0f, 1.0f}) {
        float e0[3], e1[3];
        e0[axis] = e1[axis] = s;
        e0[u] = e1[u] = t;
        e0[v] = -1.0f;
        e1[v] = 1.0f;
        AddQuad(mesh, at(axis, e0), at(axis, e1), at(u, e1), at(u, e0));
      }
    }
  }
  for (float x : {-1.0f, 1.0f}) {
    for (float y : {-1.0f, 1.0f}) {
      for (float z : {-1.0f, 1.0f}) {
        const float c[3] = {x, y, z};
        mesh.indices.insert(mesh.indices.end(), {at(0, c), at(1, c), at(2, c)});
      }
    }
  }
  return Finish(std::move(mesh), "ChamferedBlock");
}

MeshPtr Star(float outerRadius, float innerRadius, float depth) {
  Mesh mesh;
  std::vector<Vector3> outline;
  for (int i = 0; i < 10; ++i) {
    const float angle = kPi * 0.5f + kPi * static_cast<float>(i) / 5.0f;
    const float radius = i % 2 == 0 ? outerRadius : innerRadius;
    outline.push_back({radius * std::cos(angle), radius * std::sin(angle), 0.0f});
  }
  // Faceted like a cut gem: an apex on each side catches the light at every turn.
  const Vector3 front{0.0f, 0.0f, -depth * 0.5f};
  const Vector3 back{0.0f, 0.0f, depth * 0.5f};
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vector3 a = outline[i];
    const Vector3 b = outline[(i + 1) % outline.size()];
    AddFacet(mesh, front, a, b);
    AddFacet(mesh, back, a, b);
  }
  return Finish(std::move(mesh), "Star");
}

MeshPtr Bar(float length, float thickness) {
  MeshPtr block = BevelledBlock({length, thickness, thickness}, thickness * 0.35f);
  Mesh bar = *block;
  return Finish(std::move(bar), "Bar");
}

MeshPtr Gem(Vector3 size, int sides) {
  Mesh mesh;
  const Vector3 half = size * 0.5f;
  // A cut stone standing on its point: a flat table on top, a crown, a wide girdle, a pavilion.
  const float levels[3] = {half.y, half.y * 0.45f, half.y * 0.15f};
  const float widths[3] = {0.55f, 1.0f, 1.0f};
  auto ring = [&](int level, int i) {
    const float angle = 2.0f * kPi * (static_cast<float>(i) + 0.5f * static_cast<float>(level)) /
                        static_cast<float>(sides);
    return Vector3{std::cos(angle) * half.x * widths[level], levels[level],
                   std::sin(angle) * half.z * widths[level]};
  };
  const Vector3 table{0.0f, half.y, 0.0f}, point{0.0f, -half.y, 0.0f};
  // Colour runs from the point up to the table.
  const auto facet = [&](Vector3 a, Vector3 b, Vector3 d) {
    AddFacet(mesh, a, b, d, [&](Vector3 p) { return Vector2{0.5f, p.y / size.y + 0.5f}; });
  };
  for (int i = 0; i < sides; ++i) {
    const int j = (i + 1) % sides;
    facet(table, ring(0, i), ring(0, j));
    facet(ring(0, i), ring(0, j), ring(1, i));
    facet(ring(0, j), ring(1, j), ring(1, i));
    facet(ring(1, i), ring(1, j), ring(2, j));
    facet(ring(1, i), ring(2, j), ring(2, i));
    facet(ring(2, i), ring(2, j), point);
  }
  return Finish(std::move(mesh), "Gem");
}

MeshPtr Drum(float radius, float length, int segments) {
  Mesh mesh;
  const float half = length * 0.5f;
  auto around = [&](int step) {
    const float angle = 2.0f * kPi * static_cast<float>(step) / static_cast<float>(segments);
    return Vector3{0.0f, std::cos(angle), std::sin(angle)};
  };
  const auto base = static_cast<std::uint32_t>(mesh.positions.size());
  for (int step = 0; step <= segments; ++step) {
    const Vector3 n = around(step);
    const float u = static_cast<float>(step) / static_cast<float>(segments);
    AddVertex(mesh, Vector3{-half, 0.0f, 0.0f} + n * radius, n, {u, 0.0f});
    AddVertex(mesh, Vector3{half, 0.0f, 0.0f} + n * radius, n, {u, 1.0f});
  }
  for (std::uint32_t step = 0; step < static_cast<std::uint32_t>(segments); ++step) {
    const std::uint32_t a = base + step * 2;
    AddQuad(mesh, a, a + 1, a + 3, a + 2);
  }
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 normal{side, 0.0f, 0.0f};
    const std::uint32_t centre = AddVertex(mesh, normal * half, normal, {0.5f, 0.5f});
    for (int step = 0; step < segments; ++step) {
      const std::uint32_t a =
          AddVertex(mesh, normal * half + around(step) * radius, normal, {0.5f, 0.5f});
      const std::uint32_t b =
          AddVertex(mesh, normal * half + around(step + 1) * radius, normal, {0.5f, 0.5f});
      mesh.indices.insert(mesh.indices.end(), {centre, a, b});
    }
  }
  return Finish(std::move(mesh), "Drum");
}

MeshPtr InAtlasCell(const MeshPtr& mesh, int cell, int cells) {
  // A margin keeps filtering from bleeding in from the neighbouring cells.
  constexpr float kMargin = 0.08f;
  Mesh moved = *mesh;
  for (Vector2& uv : moved.uvs) {
    const float u = std::clamp(uv.x, 0.0f, 1.0f);
    uv.x = (static_cast<float>(cell) + kMargin + u * (1.0f - 2.0f * kMargin)) /
           static_cast<float>(cells);
    uv.y = std::clamp(uv.y, 0.0f, 1.0f);
  }
  if (mesh->lighter) moved.lighter = InAtlasCell(mesh->lighter, cell, cells);
  return Finish(std::move(moved), mesh->name + " " + std::to_string(cell));
}

}  // namespace rollway::meshes
