// Placeholder until the text tests land.
#include <gtest/gtest.h>
TEST(Text, Builds) { SUCCEED(); }
