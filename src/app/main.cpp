#include <cstdio>
int main() { std::puts("pillstorm " PILLSTORM_VERSION); }
