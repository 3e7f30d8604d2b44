#pragma once

// The result texts shown over the maze, as GBK bytes.

// 红色宝贝赢，蓝色宝贝输 (red wins, blue loses)
inline constexpr char kRedWinsText[] =
    "\xBA\xEC\xC9\xAB\xB1\xA6\xB1\xB4\xD3\xAE\xA3\xAC\xC0\xB6\xC9\xAB\xB1\xA6\xB1\xB4\xCA\xE4";
// 蓝色宝贝赢，红色宝贝输 (blue wins, red loses)
inline constexpr char kBlueWinsText[] =
    "\xC0\xB6\xC9\xAB\xB1\xA6\xB1\xB4\xD3\xAE\xA3\xAC\xBA\xEC\xC9\xAB\xB1\xA6\xB1\xB4\xCA\xE4";
// 平局 (draw)
inline constexpr char kDrawText[] = "\xC6\xBD\xBE\xD6";
