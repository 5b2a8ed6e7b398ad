// Camera projection as game code uses it: where a world point lands on the screen, the ray
// through a pixel, the matrices handed to the GL device, and finding the main camera.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Log.h"
#include "engine/cameras/Camera.h"
#include "engine/cameras/Screen.h"
#include "engine/loop/Engine.h"
#include "engine/render/RenderTexture.h"

namespace tf {
namespace {

// Projects world points to pixels and back with one camera in several poses, then checks how that
// camera gets its size and how cameras are chosen and ordered. Expected values come from the
// camera's own axes or from plain trigonometry, so they do not depend on the projection code under
// test. Screen points count pixels from the bottom left, with the depth along the forward axis as
// z. Tests pose the fixture's camera through Place, and an unposed camera sits at the origin
// looking along +z.
void ExpectNear(Vec3 actual, Vec3 expected, float tol, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

// Angles and field of view are in degrees, and the field of view is the vertical one.
struct Pose {
  Vec3 position;
  Vec3 euler;
  float fov;
};

// The poses mix a plain view, turns about one and two axes, a roll, and fields of view from 30 to
// 90 degrees, so an error in axis order or sign cannot hide behind symmetry. Some tests pick a
// pose by index, so inserting one in the middle changes what they cover.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, 60.0f},      {{3, -2, 5}, {0, 90, 0}, 60.0f},
    {{-4, 6, 1}, {35, -120, 0}, 45.0f}, {{1, 2, 3}, {-20, 200, 15}, 90.0f},
    {{0, 10, -10}, {45, 0, 0}, 30.0f},
};

class CameraTest : public ::testing::Test {
 protected:
  // Changes the fixture's single camera in place, so a later call replaces the earlier pose and
  // lens.
  Camera* Place(const Pose& p) {
    camera->transform().SetPositionAndRotation(p.position, Euler(p.euler));
    camera->fieldOfView = p.fov;
    return camera;
  }
  static std::string Describe(const Pose& p) {
    return "camera at (" + std::to_string(p.position.x) + "," + std::to_string(p.position.y) + "," +
           std::to_string(p.position.z) + ") turned (" + std::to_string(p.euler.x) + "," +
           std::to_string(p.euler.y) + "," + std::to_string(p.euler.z) + ")";
  }

  Engine engine;
  Scene& scene = engine.scene();
  // Depends on scene and engine being declared above it. This camera is created before those a
  // test adds, and it is not marked as main.
  Camera* camera = scene.CreateObject("Cam")->AddComponent<Camera>();
};

TEST_F(CameraTest, DefaultsAreTheUsualLensAndTheScreenSize) {
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_EQ(camera->nearClipPlane, 0.3f);
  EXPECT_EQ(camera->farClipPlane, 1000.0f);
  EXPECT_EQ(camera->pixelWidth(), 1280);
  EXPECT_EQ(camera->pixelHeight(), 720);
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
}

TEST_F(CameraTest, APointOnTheForwardAxisIsAtTheScreenCentre) {
  for (const Pose& p : kPoses) {
    Place(p);
    for (float d : {0.5f, 5.0f, 250.0f}) {
      const Vec3 world = p.position + camera->transform().forward() * d;
      // The tolerance grows with distance because float error does: 0.01 at 5 units, 0.5 at 250.
      // The pixel position has to stay at the centre for each depth.
      ExpectNear(camera->WorldToScreenPoint(world), {640, 360, d}, 2e-3f * std::max(1.0f, d),
                 Describe(p));
    }
  }
}

TEST_F(CameraTest, RightIsRightAndUpIsUpOnTheScreen) {
  for (const Pose& p : kPoses) {
    Place(p);
    const Transform& t = camera->transform();
    const Vec3 ahead = p.position + t.forward() * 10.0f;
    // One unit to the side at depth 10 moves the point well clear of the centre; with a 60 degree
    // lens it is 360 / (10 * tan 30) = 62 pixels. The other coordinate has to stay put even in the
    // rolled pose, which shows that the camera's own axes count and not the world's.
    const Vec3 right = camera->WorldToScreenPoint(ahead + t.right());
    const Vec3 up = camera->WorldToScreenPoint(ahead + t.up());
    EXPECT_GT(right.x, 640.0f + 1.0f) << Describe(p);
    EXPECT_NEAR(right.y, 360.0f, 1e-2f) << Describe(p);
    EXPECT_GT(up.y, 360.0f + 1.0f) << Describe(p);
    EXPECT_NEAR(up.x, 640.0f, 1e-2f) << Describe(p);
  }
}

TEST_F(CameraTest, TheFieldOfViewIsVerticalAndSpansTheScreenHeight) {
  // With a 60 degree field of view the top edge is tan(30) * d above the axis at distance d.
  const float d = 8.0f;
  const float halfHeight = std::tan(30.0f * kDeg2Rad) * d;
  // The width follows from the height through the aspect ratio: at d = 8 the half height is 4.62
  // and the half width 4.62 * 1.78 = 8.21. A horizontal field of view would miss these edges.
  const float halfWidth = halfHeight * 1280.0f / 720.0f;
  ExpectNear(camera->WorldToScreenPoint({0, halfHeight, d}), {640, 720, d}, 1e-2f);
  ExpectNear(camera->WorldToScreenPoint({-halfWidth, -halfHeight, d}), {0, 0, d}, 1e-2f);
  ExpectNear(camera->WorldToScreenPoint({halfWidth, 0, d}), {1280, 360, d}, 1e-2f);
}

TEST_F(CameraTest, ARayThroughAPixelHitsPointsThatProjectBackToIt) {
  const Vec2 pixels[] = {{640, 360}, {0, 0}, {1280, 720}, {17.5f, 700}, {1000, 3}};
  for (const Pose& p : kPoses) {
    Place(p);
    for (Vec2 px : pixels) {
      const Ray ray = camera->ScreenPointToRay(px);
      ExpectNear(ray.origin, p.position, 1e-5f, "rays start at the camera");
      EXPECT_NEAR(Length(ray.direction), 1.0f, 1e-5f);
      for (float along : {1.0f, 40.0f}) {
        const Vec3 hit = ray.GetPoint(along);
        const Vec3 back = camera->WorldToScreenPoint(hit);
        const std::string what =
            Describe(p) + " pixel " + std::to_string(px.x) + "," + std::to_string(px.y);
        EXPECT_NEAR(back.x, px.x, 1e-2f) << what;
        EXPECT_NEAR(back.y, px.y, 1e-2f) << what;
        // Depth is measured along the forward axis, not along the ray. With a 60 degree lens, a
        // point 1 unit along the ray through a corner is only about 0.65 deep.
        EXPECT_NEAR(back.z, Dot(hit - p.position, camera->transform().forward()), 1e-3f) << what;
        // ScreenToWorldPoint reads z as that same depth, so the result of WorldToScreenPoint can
        // be passed straight back in.
        ExpectNear(camera->ScreenToWorldPoint(back), hit, 2e-3f * along, what);
      }
    }
  }
}

TEST_F(CameraTest, ViewportRaysMatchScreenRays) {
  Place(kPoses[2]);
  const Ray a = camera->ViewportPointToRay({0.25f, 0.75f, 0});
  // A quarter of 1280 is 320 and three quarters of 720 is 540, so both calls describe the same
  // pixel.
  const Ray b = camera->ScreenPointToRay(Vec2{320, 540});
  ExpectNear(a.direction, b.direction, 1e-6f);
  const Vec3 back = camera->WorldToViewportPoint(a.GetPoint(3));
  EXPECT_NEAR(back.x, 0.25f, 1e-5f);
  EXPECT_NEAR(back.y, 0.75f, 1e-5f);
  EXPECT_NEAR(back.z, 3.0f * Dot(a.direction, camera->transform().forward()), 1e-5f);
}

TEST_F(CameraTest, MatricesPutPointsOnTheSamePixelsWithGlDepth) {
  for (const Pose& p : kPoses) {
    Place(p);
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 200.0f;
    // Read after the pose and clip planes are set, as the matrix depends on both.
    const Mat4 vp = camera->viewProjectionMatrix();
    const Transform& t = camera->transform();
    struct Probe {
      Vec3 local;  // right, up, forward in the camera's own axes
      float ndcZ;  // expected depth, or NaN when not checked
    };
    // The first two points lie on the near and far planes and must map to -1 and 1, the GL depth
    // range. Depth in between is not linear: a point 7 units ahead already lands near 0.86, so the
    // other two are checked just for lying inside the range.
    const Probe probes[] = {
        {{0, 0, 0.5f}, -1.0f}, {{0, 0, 200.0f}, 1.0f}, {{1, -2, 7}, NAN}, {{-3, 1, 30}, NAN}};
    for (const Probe& pr : probes) {
      const Vec3 world =
          p.position + t.right() * pr.local.x + t.up() * pr.local.y + t.forward() * pr.local.z;
      const Vec4 clip = vp * Vec4(world, 1.0f);
      EXPECT_NEAR(clip.w, pr.local.z, 1e-3f * pr.local.z) << "w is the distance ahead";
      // Dividing by w gives coordinates from -1 to 1, which the next checks stretch to pixels: an
      // x of 0 becomes (0 + 1) * 0.5 * 1280 = 640.
      const Vec3 ndc = Vec3(clip) / clip.w;
      const Vec3 screen = camera->WorldToScreenPoint(world);
      const std::string what = Describe(p);
      EXPECT_NEAR((ndc.x + 1) * 0.5f * 1280.0f, screen.x, 0.05f) << what;
      EXPECT_NEAR((ndc.y + 1) * 0.5f * 720.0f, screen.y, 0.05f) << what;
      // NaN compares unequal to everything, itself included, so it has to be tested with isnan.
      if (std::isnan(pr.ndcZ)) {
        EXPECT_GT(ndc.z, -1.0f) << what;
        EXPECT_LT(ndc.z, 1.0f) << what;
      } else {
        EXPECT_NEAR(ndc.z, pr.ndcZ, 1e-3f) << what;
      }
    }
  }
}

TEST_F(CameraTest, APointBehindTheCameraHasNegativeDepth) {
  Place(kPoses[1]);
  const Vec3 behind = kPoses[1].position - camera->transform().forward() * 4.0f;
  EXPECT_NEAR(camera->WorldToScreenPoint(behind).z, -4.0f, 1e-4f);
  // This point has a depth of about 0, where a plain perspective division would give infinity or
  // NaN.
  const Vec3 inPlane = kPoses[1].position + camera->transform().right();
  const Vec3 s = camera->WorldToScreenPoint(inPlane);
  EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

TEST_F(CameraTest, SizeComesFromTheScreenOrTheTargetTexture) {
  Screen::SetResolution(800, 600);
  EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 600.0f);
  ExpectNear(camera->WorldToScreenPoint({0, 0, 3}), {400, 300, 3}, 1e-3f);
  {
    // The block ends the capture once the expected error has been seen.
    LogCapture log;
    Screen::SetResolution(0, 600);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Screen size"));
  }
  EXPECT_EQ(Screen::width(), 800) << "a bad size is refused";

  // A target texture takes precedence over the screen, so 256 by 128 gives an aspect of 2 and a
  // centre at (128, 64) although the screen is still 800 by 600.
  camera->targetTexture = std::make_shared<RenderTexture>(256, 128, 0);
  EXPECT_EQ(camera->pixelWidth(), 256);
  EXPECT_EQ(camera->pixelHeight(), 128);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  ExpectNear(camera->WorldToScreenPoint({0, 0, 3}), {128, 64, 3}, 1e-3f);
  const Ray corner = camera->ScreenPointToRay(Vec2{256, 128});
  const Vec3 back = camera->WorldToScreenPoint(corner.GetPoint(5));
  EXPECT_NEAR(back.x, 256.0f, 1e-3f);
  EXPECT_NEAR(back.y, 128.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMarkedCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr) << "no camera is marked";
  Camera* disabled = scene.CreateObject("Disabled")->AddComponent<Camera>();
  disabled->isMain = true;
  disabled->SetEnabled(false);
  SceneObject* hidden = scene.CreateObject("Hidden");
  Camera* onHidden = hidden->AddComponent<Camera>();
  onHidden->isMain = true;
  hidden->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);

  Camera* first = scene.CreateObject("First")->AddComponent<Camera>();
  first->isMain = true;
  Camera* second = scene.CreateObject("Second")->AddComponent<Camera>();
  second->isMain = true;
  EXPECT_EQ(Camera::main(), first);

  disabled->SetEnabled(true);
  // Creation order decides, not the order of enabling: this camera was switched on last and still
  // comes before first.
  EXPECT_EQ(Camera::main(), disabled) << "created first";
  disabled->isMain = false;
  first->object().SetActive(false);
  EXPECT_EQ(Camera::main(), second);
  scene.Destroy(&second->object());
  // Gives the scene a frame to carry out the destruction before main() is asked again. The second
  // pointer must not be used afterwards.
  engine.Step();
  EXPECT_EQ(Camera::main(), nullptr);
  hidden->SetActive(true);
  EXPECT_EQ(Camera::main(), onHidden);
}

TEST_F(CameraTest, CamerasRenderTargetsFirstThenByDepth) {
  Camera* low = scene.CreateObject("Low")->AddComponent<Camera>();
  low->depth = -1;
  Camera* target = scene.CreateObject("Target")->AddComponent<Camera>();
  // A higher depth than low has, so sorting by depth alone would put target behind it. The
  // expected order shows that rendering into a texture counts first and that the disabled camera
  // is left out.
  target->depth = 5;
  target->targetTexture = std::make_shared<RenderTexture>(64, 64, 0);
  Camera* off = scene.CreateObject("Off")->AddComponent<Camera>();
  off->SetEnabled(false);
  const std::vector<Camera*> expected = {target, low, camera};
  EXPECT_EQ(Camera::allCameras(), expected);
}

}  // namespace
}  // namespace tf
