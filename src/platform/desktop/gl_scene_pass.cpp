/*
 * Draws the queue's meshes with one lit shader built in several variants. Each public draw follows
 * the same path: Select picks the items and their distances, a sort puts them in order, Prepare
 * works out the frame's light, and DrawItems draws them one by one through Use and MeshAtSize.
 * Prepare has to come before DrawItems, since Use hands the light it stored to each program on
 * first use. Solids write depth, which see-through meshes then test against without writing any,
 * so solids must be drawn first.
 */
#include "platform/desktop/gl_scene_pass.h"

#include <algorithm>

#include "platform/objects/transform.h"

namespace platform {
namespace {

// Positions and normals are handed on in world space, where the light direction and the camera
// position are given too.
constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

// Switches: MAIN_TEXTURE (the material has a picture), EMISSION_MAP (its emission, not black,
// is masked by a map) and DEPTH_ONLY (nothing but depth is drawn: colour writes are off).
constexpr const char* kFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform sampler2D uMainTex;
uniform sampler2D uEmissionMap;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamera;
out vec4 fragColor;
// Bright light rolls off instead of clipping, so a glowing surface keeps its hue.
vec3 Shoulder(vec3 c) {
  vec3 over = max(c - 0.8, 0.0);
  return min(c, 0.8) + 0.2 * (1.0 - exp(-over * 5.0));
}
// x to the 40th by squaring: a software renderer pays dearly for pow's log and exp.
float Pow40(float x) {
  float x2 = x * x;
  float x4 = x2 * x2;
  float x8 = x4 * x4;
  float x16 = x8 * x8;
  return x16 * x16 * x8;
}
void main() {
#ifdef DEPTH_ONLY
  fragColor = vec4(0.0);
  return;
#endif
  vec2 uv = vec2(vUv.x, 1.0 - vUv.y);  // texture rows run from the top
#ifdef MAIN_TEXTURE
  vec4 albedo = uBaseColor * texture(uMainTex, uv);
#else
  vec4 albedo = uBaseColor;
#endif
  vec3 n = normalize(vNormal);
  vec3 toEye = normalize(uCamera - vWorld);
  // Wrapped so that the dark side keeps some shape instead of going flat.
  float diffuse = max((dot(n, uToLight) + 0.35) / 1.35, 0.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 halfway = normalize(uToLight + toEye);
  float highlight = Pow40(max(dot(n, halfway), 0.0)) * 0.35;
  float edge = 1.0 - max(dot(n, toEye), 0.0);
  float rim = edge * edge * edge * 0.45;
  vec3 lit = albedo.rgb * (ambient + uLightColor * diffuse) + uLightColor * highlight + rim * mix(uSky, albedo.rgb, 0.5);
#ifdef EMISSION_MAP
  lit += uEmission * texture(uEmissionMap, uv).rgb;
#else
  lit += uEmission;
#endif
  fragColor = vec4(Shoulder(lit), albedo.a);
}
)";

// Bits of a program's key, in the order of the switches.
constexpr unsigned kMainTexture = 1;
// Keys are sums of these bits: 3 is a material with both a picture and an emission map.
constexpr unsigned kEmissionMap = 2;
// Used alone, never joined with the others: DrawItems picks it when it is given no textures.
constexpr unsigned kDepthOnly = 4;

// Drops alpha. The scale carries a light's intensity: (1, 0.97, 0.92) at 0.9 becomes (0.9, 0.873,
// 0.828).
Vector3 Rgb(Color color, float scale = 1) { return Vector3(color.r, color.g, color.b) * scale; }

// The program a material needs: no fetch for a picture it does not have, nor for an emission
// map that masks no light.
unsigned FeaturesOf(const Material& material) {
  const Color emission = material.GetColor(Material::kEmissionColor);
  const bool glows = emission.r != 0 || emission.g != 0 || emission.b != 0;
  // A material with a picture and an emission map but black emission ends up with 1, not 3.
  unsigned features = 0;
  if (GlTextureCache::HasPixels(material.mainTexture())) features |= kMainTexture;
  if (glows && GlTextureCache::HasPixels(material.GetTexture(Material::kEmissionMap))) features |= kEmissionMap;
  return features;
}

}  // namespace

GlShaderVariants GlScenePass::Shaders() {
  return GlShaderVariants("lit", kVertex, kFragment, {"MAIN_TEXTURE", "EMISSION_MAP", "DEPTH_ONLY"});
}

GlScenePass::GlScenePass() : shaders_(Shaders()) {}

bool GlScenePass::BuildAhead() {
  // Every key DrawItems can ask for: the four sets FeaturesOf can return, and depth alone. A new
  // switch needs its keys added here, or its first use compiles in the middle of a frame.
  static const std::vector<unsigned> keys{0, kMainTexture, kEmissionMap, kMainTexture | kEmissionMap, kDepthOnly};
  return shaders_.BuildAhead(keys).has_value();
}

void GlScenePass::DrawSolid(const RenderQueue& queue, const GlFrameView& frame, GlMeshCache& meshes,
                            GlTextureCache& textures, Solids which) {
  std::vector<Item> items = Select(queue, frame, false, which);
  // Nearest first, so that hidden surfaces fail the depth test before they are shaded.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  Prepare(queue, frame);
  // DrawSeeThrough leaves blending on, so the solid passes turn it off themselves.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawItems(items, frame, meshes, &textures);
}

// Lays the depth of the chosen solids and leaves the colours alone, for a picture whose colour is
// already there. It selects and places meshes just as DrawSolid does, so the depth fits that
// colour.
void GlScenePass::DrawSolidDepth(const RenderQueue& queue, const GlFrameView& frame, GlMeshCache& meshes,
                                 Solids which) {
  std::vector<Item> items = Select(queue, frame, false, which);
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  Prepare(queue, frame);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  DrawItems(items, frame, meshes, nullptr);
  // The mask is global GL state: left off, later clears and draws would change no colour.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlScenePass::DrawSeeThrough(const RenderQueue& queue, const GlFrameView& frame, GlMeshCache& meshes,
                                 GlTextureCache& textures) {
  std::vector<Item> items = Select(queue, frame, true);
  // Leaves before any GL state is touched.
  if (items.empty()) return;
  // Farthest first, because blending needs what lies behind to be there already. The order is per
  // object, by the distance to its position, not per triangle.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  Prepare(queue, frame);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Still tested against the solids' depth, but not written, so a see-through surface does not
  // hide what is drawn behind it later, such as trails.
  glDepthMask(GL_FALSE);
  DrawItems(items, frame, meshes, &textures);
  // Back on, because the next depth clear depends on it.
  glDepthMask(GL_TRUE);
}

const Material& GlScenePass::MaterialOf(const MeshRenderer& renderer) const {
  return renderer.material ? *renderer.material : fallback_;
}

// An alpha of exactly 1 is solid and anything below is see-through. Unless all are wanted,
// staticScenery is compared with whether still scenery was asked for, so StillScenery keeps the
// true ones and Moving the false ones.
std::vector<GlScenePass::Item> GlScenePass::Select(const RenderQueue& queue, const GlFrameView& frame,
                                                   bool seeThrough, Solids which) const {
  std::vector<Item> items;
  for (const MeshRenderer* renderer : queue.meshes)
    if ((MaterialOf(*renderer).color().a < 1) == seeThrough &&
        (which == Solids::All || renderer->staticScenery == (which == Solids::StillScenery)))
      items.push_back({renderer, glm::distance(renderer->transform().position(), frame.cameraPosition)});
  return items;
}

void GlScenePass::Prepare(const RenderQueue& queue, const GlFrameView& frame) {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  const RenderSettings& look = queue.Settings();
  // Without a light of its own the scene gets a soft sun from above and behind the viewer.
  Vector3 travel = queue.light ? queue.light->direction() : glm::normalize(Vector3(0.3f, -1.0f, -0.4f));
  Color color = queue.light ? queue.light->color : Color{1, 0.97f, 0.92f, 1};
  float intensity = queue.light ? queue.light->intensity : 0.9f;
  // The shader wants the direction towards the light, hence the minus: the default travel (0.3,
  // -1, -0.4) becomes about (-0.27, 0.89, 0.36).
  lighting_ = {frame.viewProjection, -glm::normalize(travel), Rgb(color, intensity), Rgb(look.ambientLight),
               Rgb(look.ambientGround), frame.cameraPosition};
  // Camera and light may have changed since the last pass, so every program has to receive them
  // again.
  programsLit_ = 0;
}

GlShader& GlScenePass::Use(unsigned features) {
  GlShader& program = shaders_.Get(features);
  program.Use();
  // A program keeps its uniforms: each one used gets the frame's light once.
  if ((programsLit_ & (1u << features)) == 0) {
    program.Set("uViewProjection", lighting_.viewProjection);
    // These texture units must match the ones DrawItems binds to: 0 for the picture, 1 for the
    // emission map.
    program.Set("uMainTex", 0);
    program.Set("uEmissionMap", 1);
    program.Set("uToLight", lighting_.toLight);
    program.Set("uLightColor", lighting_.lightColor);
    program.Set("uSky", lighting_.sky);
    program.Set("uGround", lighting_.ground);
    program.Set("uCamera", lighting_.camera);
    // One bit per key: key 3 sets the bit worth 8, key 4 the one worth 16.
    programsLit_ |= 1u << features;
  }
  return program;
}

const std::shared_ptr<Mesh>& GlScenePass::MeshAtSize(const MeshRenderer& renderer, const glm::mat4& model,
                                                     float distance, const GlFrameView& frame) {
  // Walks the chain by pointer, so no reference counts change; the result refers into the
  // renderer's mesh chain and must not outlive it.
  const std::shared_ptr<Mesh>* mesh = &renderer.mesh;
  if (!(*mesh)->simpler()) return *mesh;
  // The lengths of the first three columns are the scales along the axes; the largest one never
  // underrates the size on screen.
  const float scale =
      std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
  const Vector3 extent = (*mesh)->boundsMax() - (*mesh)->boundsMin();
  const float across = std::max({extent.x, extent.y, extent.z}) * scale;
  // A mesh 2 units across, 20 away, at 935 pixels per unit covers about 93 pixels. If the full
  // mesh gives way below 200 and the next below 50, the loop stops at that second one. The floor
  // on distance avoids dividing by zero when the camera sits on the object.
  const float pixels = across * frame.pixelsPerUnitAtOne / std::max(distance, 1e-3f);
  while ((*mesh)->simpler() && pixels < (*mesh)->simplerBelowPixels()) mesh = &(*mesh)->simpler();
  return *mesh;
}

void GlScenePass::DrawItems(const std::vector<Item>& items, const GlFrameView& frame, GlMeshCache& meshes,
                            GlTextureCache* textures) {
  for (const Item& item : items) {
    const MeshRenderer& renderer = *item.renderer;
    const Material& material = MaterialOf(renderer);
    const glm::mat4 model = renderer.transform().LocalToWorld();
    const unsigned features = textures != nullptr ? FeaturesOf(material) : kDepthOnly;
    GlShader& program = Use(features);
    program.Set("uModel", model);
    // The inverse transpose keeps normals at right angles to surfaces under uneven scaling, where
    // the model matrix would tilt them. Their length may change, so the shader normalizes again.
    program.Set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(model))));
    // A mirrored object turns its triangles inside out.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CW : GL_CCW);
    program.Set("uBaseColor", material.color());
    program.Set("uEmission", Rgb(material.GetColor(Material::kEmissionColor)));
    if (features & kMainTexture) textures->Bind(material.mainTexture(), 0, true);
    if (features & kEmissionMap) textures->Bind(material.GetTexture(Material::kEmissionMap), 1, true);
    const GlMesh& gpu = meshes.Get(MeshAtSize(renderer, model, item.distance, frame));
    glBindVertexArray(gpu.vertexArray);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  // Unbound so that later buffer calls cannot alter the last mesh's vertex array. Winding and
  // culling go back to GL's defaults for the passes that follow; Prepare turns culling on again.
  glBindVertexArray(0);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
}

}  // namespace platform
