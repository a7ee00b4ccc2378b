// The value a screen returns: each payload is read back only as its own type.
#include "flow/next_screen.h"

#include <gtest/gtest.h>

namespace heatsink {
namespace {

TEST(Next, APayloadIsReadAsItsOwnTypeOnly) {
  const Next form = Go(ScreenId::MethodForm, Method::C);
  EXPECT_EQ(form.Payload<Method>(), Method::C);
  EXPECT_EQ(form.Payload<CaseStyle>(), std::nullopt);
  EXPECT_EQ(form.Payload<ExitStatus>(), std::nullopt);

  const Next table = Go(ScreenId::InterfaceTableScreen, CaseStyle::TO220);
  EXPECT_EQ(table.Payload<CaseStyle>(), CaseStyle::TO220);
  EXPECT_EQ(table.Payload<Method>(), std::nullopt);

  EXPECT_EQ(Go(ScreenId::Exit, ExitStatus{3}).Payload<ExitStatus>(), ExitStatus{3});
  EXPECT_EQ(Go(ScreenId::MainMenu, kSelectorDidNotStart).Payload<MainMenuNotice>(),
            MainMenuNotice::SelectorDidNotStart);
  EXPECT_EQ(Go(ScreenId::MethodMenu).Payload<Method>(), std::nullopt);
}

TEST(Next, EqualOnlyWithTheSamePayload) {
  EXPECT_EQ(Go(ScreenId::ResultMenu, Method::D), Go(ScreenId::ResultMenu, Method::D));
  EXPECT_NE(Go(ScreenId::ResultMenu, Method::D), Go(ScreenId::ResultMenu, Method::A));
  EXPECT_NE(Go(ScreenId::ResultMenu, Method::A), Go(ScreenId::ResultMenu));
  // Case style 1 and method 1 share a number, not a meaning.
  EXPECT_NE(Go(ScreenId::ResultMenu, Method::A), Go(ScreenId::ResultMenu, CaseStyle::TO3));
}

TEST(Next, TheResultMenuHandlerNamesItsMethod) {
  for (Method method : kMethods)
    EXPECT_EQ(HandlerScreen(ResultMenuHandlerCode(method)), Go(ScreenId::ResultMenu, method));
  // A code that names no method carries none; the loop goes to the method menu.
  EXPECT_EQ(HandlerScreen(0), Go(ScreenId::ResultMenu));
}

}  // namespace
}  // namespace heatsink
