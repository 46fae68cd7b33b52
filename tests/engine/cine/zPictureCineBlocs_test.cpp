// The picture blocs: the fades' opacity over the bloc, the window's life from Prepare to Release
// under the scene's desktop, a picture swapped while the bloc plays, a picture that does not load,
// and the saved form.
#include "engine/cine/zPictureCineBlocs.h"

#include "engine/render/zNullRenderModule.h"
#include "zCineTestBlocs.h"
#include "zCineWindowTestData.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

namespace {

// The fades put a picture window under the desktop of an 800 by 600 world and change its alpha
// with the local time. Prepare loads the texture and makes the window hidden, Begin shows it,
// Update sets the alpha, End hides it again, and Release drops the window and both texture
// handles. The tests follow that order through the player or by direct calls, then change the
// picture at different points of it.
class zPictureCineBlocsTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the world with its windows goes
  // before the data, the render module and the registry.
  zSCineWindowRegistry registry;
  zCNullRenderModule module;
  zCCineTestData data;
  zSCineWindowWorld w{800, 600};
};

TEST_F(zPictureCineBlocsTest, TheFadesRunTheirOpacityAcrossTheBlocAndStandAtTheirEndWithoutDuration) {
  // The fade-in's opacity falls from 1 to 0 and the fade-out's rises from 0 to 1: at 0.5 of 2
  // seconds they stand at 0.75 and 0.25. Times outside the bloc are held at the nearer end, and a
  // duration of zero or less gives the end state at once.
  const struct {
    zFloat duration, time, fadeIn, fadeOut;
  } cases[] = {{2.0f, 0.5f, 0.75f, 0.25f}, {2.0f, 0.0f, 1.0f, 0.0f},  {2.0f, 2.0f, 0.0f, 1.0f},
               {2.0f, 3.0f, 0.0f, 1.0f},   {2.0f, -1.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f},
               {-1.0f, 0.5f, 0.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duration << " at " << c.time);
    zCPictureCineBlocFadeIn in;
    zCPictureCineBlocFadeOut out;
    in.m_fDuration = out.m_fDuration = c.duration;
    EXPECT_FLOAT_EQ(in.GetOpacity(c.time), c.fadeIn);
    EXPECT_FLOAT_EQ(out.GetOpacity(c.time), c.fadeOut);
  }
  zCPictureCineBlocFadeIn in;
  zCPictureCineBlocFadeOut out;
  EXPECT_EQ(in.m_fDuration, 1.0f);
  EXPECT_EQ(out.m_fDuration, 1.0f);
  EXPECT_EQ(in.m_uTextureOptions, zTEXTURE_UI_FLAGS);
  in.m_fDuration = out.m_fDuration = 4.0f;
  // The fade-in's curve rises although its opacity falls, and the fade-out's does the reverse, so
  // the curve is not the alpha over time.
  zCTArray<zSCineCurvePoint> rising, falling;
  in.GetCurvePoints(rising);
  out.GetCurvePoints(falling);
  ASSERT_EQ(rising.GetCount(), 2u);
  ASSERT_EQ(falling.GetCount(), 2u);
  EXPECT_EQ(rising[0].m_fValue, 0.0f);
  EXPECT_EQ(rising[1].m_fTime, 4.0f);
  EXPECT_EQ(rising[1].m_fValue, 1.0f);
  EXPECT_EQ(falling[0].m_fValue, 1.0f);
  EXPECT_EQ(falling[1].m_fValue, 0.0f);
}

TEST_F(zPictureCineBlocsTest, AFadeInCoversTheDesktopFromPrepareToReleaseAndFadesWhileItPlays) {
  auto* bloc = w.Add<zCPictureCineBlocFadeIn>();
  bloc->m_fDuration = 2.0f;
  bloc->m_rPicture = zCineRef<zCTexture>("red.png");
  // The window is made here, ahead of playing, and stays hidden with the texture's size of 200 by
  // 100 until Begin stretches it.
  w.cinematic.PrepareBlocs();
  zCUIPicture* window = bloc->GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetParent(), w.desktop);
  EXPECT_FALSE(window->IsVisible()) << "hidden until the bloc begins";
  EXPECT_EQ(window->GetWidth(), 200) << "at the texture's size";
  EXPECT_EQ(window->GetHeight(), 100);
  zCTexture* red = bloc->m_rPicture.Peek();
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->GetLoadFlags(), zTEXTURE_UI_FLAGS);

  w.cinematic.m_oPlayer.Play(false, 0.0f, true);
  EXPECT_TRUE(window->IsVisible());
  EXPECT_EQ(window->GetWidth(), 800) << "stretched over the desktop";
  EXPECT_EQ(window->GetHeight(), 600);
  // A quarter of the two seconds has passed, so the alpha is 1 - 0.5 / 2 = 0.75.
  w.cinematic.m_oPlayer.Update(zSTimePair{0.5f, 0.5f});
  EXPECT_FLOAT_EQ(window->GetAlpha(), 0.75f);
  // This step carries the player from 0.5 to 2.5, beyond the bloc's end at 2.0.
  w.cinematic.m_oPlayer.Update(zSTimePair{2.0f, 2.5f});
  w.cinematic.m_oPlayer.Update(zSTimePair{0.1f, 2.6f});
  EXPECT_FALSE(bloc->m_bActive);
  EXPECT_EQ(bloc->GetWindow(), window) << "kept, hidden, until the cinematic releases it";
  EXPECT_FALSE(window->IsVisible());

  // The count is read before the release so that the two dropped handles show. Reading it again
  // afterwards through the raw pointer relies on the texture still existing without them.
  const zUInt32 held = red->GetUseCount();
  w.cinematic.ReleaseBlocs();
  EXPECT_EQ(bloc->GetWindow(), nullptr);
  EXPECT_EQ(w.ChildCount(), 0u);
  EXPECT_FALSE(bloc->m_rPicture.IsBound());
  EXPECT_EQ(red->GetUseCount(), held - 2) << "the bloc's handle and the window's";
}

TEST_F(zPictureCineBlocsTest, AFadeOutStartsTransparentAndAppearsOverItsDuration) {
  auto* bloc = w.Add<zCPictureCineBlocFadeOut>();
  bloc->m_fDuration = 2.0f;
  bloc->m_rPicture = zCineRef<zCTexture>("red.png");
  w.cinematic.PrepareBlocs();
  // Begin itself must set the alpha to 0, or the picture would flash at full strength before the
  // first update.
  bloc->Begin(zSTimePair{0.0f, 0.0f});
  EXPECT_EQ(bloc->GetWindow()->GetAlpha(), 0.0f);
  bloc->Update(zSTimePair{0.5f, 0.5f});
  EXPECT_FLOAT_EQ(bloc->GetWindow()->GetAlpha(), 0.25f);
}

TEST_F(zPictureCineBlocsTest, APlainPictureShowsAtItsOwnSizeOnlyWhileActive) {
  // The duration bloc itself has no factory: a fade's base operations are the plain ones.
  auto* bloc = w.Add<zCPictureCineBlocFadeIn>();
  bloc->m_rPicture = zCineRef<zCTexture>("red.png");
  bloc->Prepare();
  // The qualified name bypasses the fade's own override, so the window keeps the texture's 200
  // pixels and is not stretched to 800.
  bloc->zIPictureDurationCineBloc::Begin(zSTimePair{0.0f, 0.0f});
  EXPECT_TRUE(bloc->GetWindow()->IsVisible());
  EXPECT_EQ(bloc->GetWindow()->GetWidth(), 200);
  bloc->End(zSTimePair{0.0f, 1.0f});
  EXPECT_FALSE(bloc->GetWindow()->IsVisible());
  EXPECT_FALSE(bloc->m_bActive);
}

TEST_F(zPictureCineBlocsTest, ChangingThePictureOfAPlayingBlocSwapsTheTextureOfTheSameVisibleWindow) {
  auto* bloc = w.Add<zCPictureCineBlocFadeIn>();
  bloc->m_rPicture = zCineRef<zCTexture>("red.png");
  bloc->Prepare();
  bloc->Begin(zSTimePair{0.0f, 0.0f});
  zCUIPicture* window = bloc->GetWindow();
  zCTexture* red = bloc->m_rPicture.Peek();
  // Counted after Begin, when the bloc's handle and the window's both hold the texture.
  const zUInt32 redUses = red->GetUseCount();

  // The bloc is prepared and active, so the new texture is loaded and put into the window at once;
  // the pointer taken before stays valid.
  bloc->SetPicture(zCineRef<zCTexture>("blue.png"));
  EXPECT_EQ(bloc->GetWindow(), window);
  EXPECT_TRUE(window->IsVisible());
  zCTexture* blue = bloc->m_rPicture.Peek();
  ASSERT_NE(blue, nullptr);
  EXPECT_NE(blue, red);
  EXPECT_EQ(zTextureOf(window->GetTexture()), blue);
  EXPECT_EQ(red->GetUseCount(), redUses - 2) << "the bloc's handle and the window's moved";
  // Two uses, the bloc's handle and the window's, so the swap left no extra one behind.
  EXPECT_EQ(blue->GetUseCount(), 2u);
  EXPECT_EQ(bloc->m_rPicture.m_pResourceClass, zCTexture::GetStaticMetaClass());
  EXPECT_EQ(window->GetWidth(), 800) << "a fade keeps its picture over the desktop";

  // Hidden when the bloc is not active; a picture that does not load takes the window away.
  bloc->End(zSTimePair{0.0f, 1.0f});
  // The window still exists after End, so the picture is replaced, but the swap must not make an
  // inactive bloc visible.
  bloc->SetPicture(zCineRef<zCTexture>("red.png"));
  EXPECT_FALSE(bloc->GetWindow()->IsVisible());
  // The window is destroyed here, and the window pointer taken earlier must not be used any more.
  bloc->SetPicture(zCineRef<zCTexture>("gone.png"));
  EXPECT_EQ(bloc->GetWindow(), nullptr);
  EXPECT_EQ(w.ChildCount(), 0u);
}

TEST_F(zPictureCineBlocsTest, AnUnpreparedBlocOnlyStoresThePictureItIsGiven) {
  auto* bloc = w.Add<zCPictureCineBlocFadeOut>();
  // Before Prepare just the reference is kept: nothing is loaded, and the path waits for the
  // Prepare below.
  bloc->SetPicture(zCineRef<zCTexture>("red.png"));
  EXPECT_EQ(bloc->GetWindow(), nullptr);
  EXPECT_EQ(w.ChildCount(), 0u);
  EXPECT_FALSE(bloc->m_rPicture.IsBound());
  EXPECT_STREQ(bloc->Ui_GetTexture().m_sStream.GetText(), "red.png");
  bloc->Prepare();
  EXPECT_NE(bloc->GetWindow(), nullptr);
}

TEST_F(zPictureCineBlocsTest, APictureThatDoesNotLoadIsReportedOnceAndShowsNothing) {
  auto* bloc = w.Add<zCPictureCineBlocFadeIn>();
  bloc->m_rPicture = zCineRef<zCTexture>("gone.png");
  // The missing picture goes through a whole life and a second Prepare, yet the report list below
  // holds its name once. Playing and stopping without a window must work too.
  w.cinematic.PrepareBlocs();
  w.cinematic.m_oPlayer.Play(false, 0.0f, true);
  w.cinematic.m_oPlayer.Update(zSTimePair{0.5f, 0.5f});
  w.cinematic.m_oPlayer.Stop();
  w.cinematic.ReleaseBlocs();
  w.cinematic.PrepareBlocs();
  EXPECT_EQ(bloc->GetWindow(), nullptr);
  EXPECT_EQ(w.ChildCount(), 0u);
  EXPECT_EQ(zCCineTestData::Reports(), std::vector<std::string>{"gone.png"});

  // Without a scene to show it in, a loaded picture makes no window either.
  auto* lost = w.Add<zCPictureCineBlocFadeIn>();
  // This picture does load, so the missing window can come only from the cleared context.
  lost->m_rPicture = zCineRef<zCTexture>("red.png");
  w.cinematic.SetContext(nullptr, nullptr);
  lost->Prepare();
  lost->Begin(zSTimePair{0.0f, 0.0f});
  EXPECT_EQ(lost->GetWindow(), nullptr);
}

TEST_F(zPictureCineBlocsTest, BothFadesRoundTripTheirPictureAndEveryCutFailsWithOneErrorLine) {
  zCPictureCineBlocFadeIn in;
  in.m_fDuration = 3.5f;
  in.m_rPicture = zCineRef<zCTexture>("red.png");
  zCPictureCineBlocFadeOut out;
  out.m_fDuration = 0.25f;
  // The common base lets one loop serve both fades; the concrete class comes from the meta class.
  for (zIPictureDurationCineBloc* bloc : {static_cast<zIPictureDurationCineBloc*>(&in), static_cast<zIPictureDurationCineBloc*>(&out)}) {
    SCOPED_TRACE(bloc->GetMetaClass()->GetName().GetText());
    for (const zSTestFormat& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      // Made through the meta class, so it has to be destroyed through it too, at the end of the
      // loop.
      auto* loaded = static_cast<zIPictureDurationCineBloc*>(zNewInstance(*bloc->GetMetaClass()));
      EXPECT_TRUE(format.pfnLoad(*loaded, format.pfnSave(*bloc)));
      EXPECT_EQ(loaded->m_fDuration, bloc->m_fDuration);
      EXPECT_TRUE(loaded->m_rPicture == bloc->m_rPicture);
      zDeleteInstance(*loaded->GetMetaClass(), loaded);
    }
    // The record ends in a number that a cut may shorten, then the picture's path.
    zExpectEveryCutFailsWithOneErrorLine(*bloc, 4);
  }
  const std::string text = zTestSaveText(in);
  // The first path in the text comes after the duration, which fixes the stored order.
  EXPECT_LT(text.find("m_fDuration"), text.find("m_sStream"));
}

}  // namespace
