#pragma once
// What the bare window (bare_window.cpp) opened in this run, printed beside every figure set
// against it: a yardstick is only honest about the framebuffer it names.
#include <string>
#include <vector>

// "llvmpipe (...); framebuffer quality low, samples 0, depth 24, stencil 8"; empty when the
// bare window could not open.
std::string DescribeYardstick(const std::string& bareWindow, const std::vector<std::string>& env);
