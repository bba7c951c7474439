/*
 * Builds triangle meshes from a few primitives. Each shape fills a builder of its own with
 * surfaces turned about the y axis, discs or quads, which append to one shared vertex and index
 * list, and then moves both lists into a Mesh. Every primitive takes its indices from the current
 * length of the vertex list, so several can follow one another in the same mesh. Triangles wind
 * counter-clockwise seen from the side their normals point to, and a new primitive must keep to
 * that.
 */
#include "platform/rendering/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Below this a profile point sits on the axis: a pole, where a ring closes in one point.
constexpr float kPoleRadius = 1e-6f;

// As a profile normal, angle 0 points straight outwards and a quarter turn points up.
Vector2 AngleDirection(float angle) { return {std::cos(angle), std::sin(angle)}; }

// Points spread evenly over the sphere along a golden-angle spiral.
Vector3 SpiralDirection(int index, int count) {
  // Equal steps in height cut a sphere into bands of equal area, which spreads the points evenly.
  // The half step keeps them off the poles: 16 points run from y = 0.9375 down to -0.9375.
  float y = 1.0f - 2.0f * (static_cast<float>(index) + 0.5f) / static_cast<float>(count);
  float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
  float angle = kPi * (3.0f - std::sqrt(5.0f)) * static_cast<float>(index);
  return {ring * std::cos(angle), y, ring * std::sin(angle)};
}

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Build(MeshShape shape) {
  std::shared_ptr<Mesh> mesh = Build(shape, 1.0f);
  // Flat shapes have nothing to lose; the others hand over once they are about a thumb wide.
  if (shape == MeshShape::SpikyBall)
    mesh->SetSimpler(Build(shape, 0.55f), 110.0f);
  else if (shape != MeshShape::Box && shape != MeshShape::Plane)
    mesh->SetSimpler(Build(shape, 0.4f), 40.0f);
  return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::Build(MeshShape shape, float detail) {
  // Rounds to the nearest count but never below `least`, so a coarse shape keeps its form. At
  // detail 0.4 the sphere's 24 segments and 12 rings become 10 and 5.
  auto steps = [detail](int full, int least) { return std::max(least, static_cast<int>(std::lround(full * detail))); };
  switch (shape) {
    case MeshShape::Sphere: return Sphere(0.5f, steps(24, 6), steps(12, 3));
    case MeshShape::Capsule: return Capsule(0.5f, 2.0f, steps(24, 6), steps(12, 4));
    case MeshShape::Box: return Box({1, 1, 1});
    case MeshShape::Cylinder: return Cylinder(0.5f, 2.0f, steps(32, 6));
    case MeshShape::Cone: return Cone(0.5f, 1.0f, steps(24, 6));
    case MeshShape::Plane: return Plane(10.0f);
    case MeshShape::SpikyBall: return SpikyBall(0.5f, 16, 0.2f, 0.09f, steps(20, 8));
  }
  // Reached only by a value outside the enumerators.
  return Sphere(0.5f, 24, 12);
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int segments, int rings) {
  MeshBuilder builder;
  builder.SphereSurface(radius, segments, rings, glm::mat4(1));
  return builder.Finish("Sphere");
}

std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, int rings) {
  // Half the straight part: height 2 and radius 0.5 give 0.5. A height below the diameter gives 0,
  // and the result is a plain ball.
  float half = std::max(height * 0.5f - radius, 0.0f);
  int capRings = std::max(rings / 2, 1);
  std::vector<ProfilePoint> profile;
  auto addCap = [&](float fromAngle, float centerY, int firstRing) {
    for (int i = firstRing; i <= capRings; ++i) {
      float angle = fromAngle + 0.5f * kPi * static_cast<float>(i) / static_cast<float>(capRings);
      Vector2 normal = AngleDirection(angle);
      float y = centerY + radius * normal.y;
      profile.push_back({radius * normal.x, y, normal, (y + half + radius) / (2 * (half + radius))});
    }
  };
  // The lower cap runs from the bottom pole to its equator and the upper one from its equator to
  // the top pole. Lathe() joins neighbouring rings, so the band between the two equators becomes
  // the straight side.
  addCap(-0.5f * kPi, -half, 0);
  // Without a straight middle the two equators are one ring.
  addCap(0.0f, half, half > 0 ? 0 : 1);
  MeshBuilder builder;
  builder.Lathe(profile, segments, glm::mat4(1));
  return builder.Finish("Capsule");
}

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size) {
  MeshBuilder builder;
  Vector3 half = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      Vector3 normal(0);
      normal[axis] = sign;
      // The texture's up is world up on the sides, away from the viewer's feet on top and bottom.
      Vector3 up = axis == 1 ? Vector3(0, 0, -sign) : Vector3(0, 1, 0);
      // This order makes across x up equal the normal again, so Quad() faces the side outwards.
      Vector3 across = glm::cross(up, normal);
      builder.Quad(normal * half, across * half, up * half);
    }
  }
  return builder.Finish("Box");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
  float half = height * 0.5f;
  MeshBuilder builder;
  // The discs bring rim vertices of their own: side normals point outwards and cap normals along
  // y, and shared vertices would blur the sharp edge.
  builder.Lathe({{radius, -half, {1, 0}, 0}, {radius, half, {1, 0}, 1}}, segments, glm::mat4(1));
  builder.Disc(radius, half, true, segments);
  builder.Disc(radius, -half, false, segments);
  return builder.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Cone(float radius, float height, int segments) {
  // The side runs by (-radius, height) in the profile, and (height, radius) is at right angles to
  // it. Radius 0.5 and height 1 give about (0.89, 0.45).
  Vector2 slant = glm::normalize(Vector2(height, radius));
  MeshBuilder builder;
  builder.Lathe({{radius, 0, slant, 0}, {0, height, slant, 1}}, segments, glm::mat4(1));
  builder.Disc(radius, 0, false, segments);
  return builder.Finish("Cone");
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float size) {
  MeshBuilder builder;
  // The second half side points to -z because x cross -z is +y, which turns the face up.
  builder.Quad({0, 0, 0}, {size * 0.5f, 0, 0}, {0, 0, -size * 0.5f});
  return builder.Finish("Plane");
}

std::shared_ptr<Mesh> MeshBuilder::SpikyBall(float radius, int spikes, float spikeLength, float spikeRadius,
                                             int segments) {
  MeshBuilder builder;
  builder.SphereSurface(radius, segments, std::max(segments / 2, 3), glm::mat4(1));
  // The spikes are small beside the ball: a third of its detail is as round to the eye.
  const int spikeSegments = std::max(segments * 3 / 10, 4);
  // Each spike starts a little inside the ball so that no gap shows where it meets the surface.
  const float rootDepth = radius * 0.12f;
  const float knobRadius = spikeRadius * 0.8f;
  // Chosen so that the knob ends exactly at radius + spikeLength. With the standard sizes the stem
  // starts at 0.44 and is 0.188 long, and the knob's 0.072 brings it to 0.7.
  const float stemLength = spikeLength + rootDepth - knobRadius;
  const float tipRadius = spikeRadius * 0.45f;
  Vector2 slant = glm::normalize(Vector2(stemLength, spikeRadius - tipRadius));
  for (int i = 0; i < spikes; ++i) {
    Vector3 direction = SpiralDirection(i, spikes);
    // Turns the spike from the y axis to its direction first, then moves it out; glm::rotation
    // needs unit vectors, which SpiralDirection() gives.
    glm::mat4 place = glm::translate(glm::mat4(1), direction * (radius - rootDepth)) *
                      glm::toMat4(glm::rotation(Vector3(0, 1, 0), direction));
    // The stem needs no discs: its open ends lie inside the ball and the knob.
    builder.Lathe({{spikeRadius, 0, slant, 0}, {tipRadius, stemLength, slant, 1}}, spikeSegments, place);
    builder.SphereSurface(knobRadius, spikeSegments, std::max(spikeSegments * 2 / 3, 2),
                          glm::translate(place, Vector3(0, stemLength, 0)));
  }
  return builder.Finish("SpikyBall");
}

void MeshBuilder::SphereSurface(float radius, int segments, int rings, const glm::mat4& place) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= rings; ++i) {
    float angle = -0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(rings);
    Vector2 normal = AngleDirection(angle);
    // The cosine of a rounded quarter turn is not quite zero. Exact normals make the radius 0 at
    // any size, so Lathe() recognises the pole.
    if (i == 0 || i == rings) normal = {0, normal.y > 0 ? 1.0f : -1.0f};
    profile.push_back(
        {radius * normal.x, radius * normal.y, normal, static_cast<float>(i) / static_cast<float>(rings)});
  }
  Lathe(profile, segments, place);
}

// The profile must run from bottom to top, or the triangles would face inwards.
void MeshBuilder::Lathe(const std::vector<ProfilePoint>& profile, int segments, const glm::mat4& place) {
  // Normals go through the same matrix as positions, so `place` may turn, move and scale evenly,
  // but not stretch or skew.
  const glm::mat3 turn(place);
  const uint32_t first = static_cast<uint32_t>(vertices_.size());
  const uint32_t columns = static_cast<uint32_t>(segments) + 1;  // the seam is doubled for the texture
  for (const ProfilePoint& point : profile) {
    for (uint32_t j = 0; j < columns; ++j) {
      float u = static_cast<float>(j) / static_cast<float>(segments);
      float angle = 2 * kPi * u;
      Vector3 around(std::sin(angle), 0, std::cos(angle));
      Vector3 position = around * point.radius + Vector3(0, point.y, 0);
      Vector3 normal = around * point.normal.x + Vector3(0, point.normal.y, 0);
      AddVertex(Vector3(place * glm::vec4(position, 1)), glm::normalize(turn * normal), {u, point.v});
    }
  }
  // Writing i + 1 on the left keeps an empty profile from wrapping below zero. A sphere of 24
  // segments and 12 rings gets 576 triangles less 24 at each pole, 528 in all.
  for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
    bool lowPole = profile[i].radius < kPoleRadius;
    bool highPole = profile[i + 1].radius < kPoleRadius;
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // The corners go round the quad: a and b on the lower ring, c and d above them. With 25
      // columns and first = 0, i = 1 and j = 2 give 27, 28, 53 and 52.
      uint32_t a = first + i * columns + j;
      uint32_t b = a + 1;
      uint32_t c = b + columns;
      uint32_t d = a + columns;
      // At a pole two corners of the quad are one point: only the other triangle has an area.
      if (!lowPole) AddTriangle(a, b, c);
      if (!highPole) AddTriangle(a, c, d);
    }
  }
}

void MeshBuilder::Disc(float radius, float y, bool facingUp, int segments) {
  Vector3 normal(0, facingUp ? 1.0f : -1.0f, 0);
  uint32_t center = AddVertex({0, y, 0}, normal, {0.5f, 0.5f});
  // Taken after the centre is added, so it is the first rim vertex.
  uint32_t first = static_cast<uint32_t>(vertices_.size());
  // One rim vertex more than there are segments, so that first + j + 1 below needs no wrap-around.
  for (int j = 0; j <= segments; ++j) {
    float angle = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
    Vector2 around(std::sin(angle), std::cos(angle));
    AddVertex({around.x * radius, y, around.y * radius}, normal, around * 0.5f + 0.5f);
  }
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
    // The rim runs counter-clockwise seen from above; a disc facing down swaps two corners to be
    // seen from below.
    if (facingUp)
      AddTriangle(center, first + j, first + j + 1);
    else
      AddTriangle(center, first + j + 1, first + j);
  }
}

void MeshBuilder::Quad(Vector3 center, Vector3 halfU, Vector3 halfV) {
  // The half sides must be neither zero nor parallel, or there is no normal to scale to unit
  // length.
  Vector3 normal = glm::normalize(glm::cross(halfU, halfV));
  uint32_t a = AddVertex(center - halfU - halfV, normal, {0, 0});
  uint32_t b = AddVertex(center + halfU - halfV, normal, {1, 0});
  uint32_t c = AddVertex(center + halfU + halfV, normal, {1, 1});
  uint32_t d = AddVertex(center - halfU + halfV, normal, {0, 1});
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

uint32_t MeshBuilder::AddVertex(Vector3 position, Vector3 normal, Vector2 uv) {
  vertices_.push_back({position, normal, uv});
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }

// Moves the lists out, so it must be the builder's last call.
std::shared_ptr<Mesh> MeshBuilder::Finish(std::string name) {
  return std::make_shared<Mesh>(std::move(vertices_), std::move(indices_), std::move(name));
}

}  // namespace platform
