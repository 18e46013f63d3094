// The program's five windows, each reachable through the variable named after it.
#pragma once

#include <string>

namespace trivel {

class TForm1;
class TMuzika;
class TAboutBox;
class TForm4;
class TForm6;

// Created by the program entry in this order; Muzika is freed early, at the main window's close.
extern TForm1* Form1;
extern TMuzika* Muzika;
extern TAboutBox* AboutBox;
extern TForm4* Form4;
extern TForm6* Form6;

// The music folder settled by the main window's start-up, ending in "/"; empty for no music.
extern std::string MusicFolder;

} // namespace trivel
