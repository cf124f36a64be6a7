#pragma once
// The files opened so far for reading or writing (file_open_count.cpp's fopen counts them):
// a frame that opens none reads no file.
long fileOpenCount();
