/*
 * Prints the screens reached by scripted runs of methods A and D; with no expectations, it serves
 * for looking at output only.
 */
#include <gtest/gtest.h>
#include <iostream>
#include "support/test_support.h"
namespace heatsink {
TEST(Scratch, Dump) {
  test::Harness h;
  h.Run(Go(ScreenId::MethodMenu), "1n125\r25\r10\r1.5\r.5\r");
  std::cout << h.Text() << h.Attrs();
  test::Harness d;
  d.Run(Go(ScreenId::MethodMenu), "4n100\r25\r50\r2\r");
  std::cout << d.Text();
  test::Harness z;
  z.Run(Go(ScreenId::MethodMenu), "4n100\r25\r\r2\rn");
  std::cout << z.Text();
}
}
