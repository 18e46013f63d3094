// The program entry: for now it only reports that the window is still to come.
#include <cstdio>

int main() {
    std::puts("Trivel: the game window is not built yet.");
    return 0;
}
