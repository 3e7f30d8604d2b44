#pragma once

// The texts the guide draws, as GBK bytes, each with its meaning: the msgids of the catalogues, through
// which each is drawn.

// 双人对战 (two players)
inline constexpr char kGuideTwoPlayersText[] = "\xCB\xAB\xC8\xCB\xB6\xD4\xD5\xBD";
// 单人对电脑 (one player against the computer)
inline constexpr char kGuideAgainstComputerText[] = "\xB5\xA5\xC8\xCB\xB6\xD4\xB5\xE7\xC4\xD4";
//   对手： (, opponent: (between the mode and the opponent's name))
inline constexpr char kGuideOpponentLabel[] = "  \xB6\xD4\xCA\xD6\xA3\xBA";
// 追击者 (the chaser)
inline constexpr char kGuideChaserName[] = "\xD7\xB7\xBB\xF7\xD5\xDF";
// 爆破手 (the bomber)
inline constexpr char kGuideBomberName[] = "\xB1\xAC\xC6\xC6\xCA\xD6";
// 按  (press (before a key's name))
inline constexpr char kGuidePressLabel[] = "\xB0\xB4 ";
//  开始 ( to start (after a key's name))
inline constexpr char kGuideToStartText[] = " \xBF\xAA\xCA\xBC";
//   或手柄  (  or the pad's (before a pad button's name))
inline constexpr char kGuideOrPadLabel[] = "  \xBB\xF2\xCA\xD6\xB1\xFA ";
// Start (the pad's Start button, named as printed on the pad, as a key is: in no catalogue)
inline constexpr char kGuidePadStartName[] = "Start";
// 暂停中  按 F3 继续 (paused: press F3 to go on)
inline constexpr char kGuidePausedText[] = "\xD4\xDD\xCD\xA3\xD6\xD0  \xB0\xB4 F3 \xBC\xCC\xD0\xF8";
// 静音 (muted)
inline constexpr char kGuideMutedText[] = "\xBE\xB2\xD2\xF4";
// 模式： (mode: (before the mode's name))
inline constexpr char kGuideModeLabel[] = "\xC4\xA3\xCA\xBD\xA3\xBA";
// 红方胜 (red wins)
inline constexpr char kGuideRedWinsText[] = "\xBA\xEC\xB7\xBD\xCA\xA4";
// 绿方胜 (green wins)
inline constexpr char kGuideGreenWinsText[] = "\xC2\xCC\xB7\xBD\xCA\xA4";
// 平局 (draw): the result's own text and catalogue entry
inline constexpr char kGuideDrawText[] = "\xC6\xBD\xBE\xD6";
// 按 F1 开始新一局 (press F1 for a new game)
inline constexpr char kGuideNewGameText[] = "\xB0\xB4 F1 \xBF\xAA\xCA\xBC\xD0\xC2\xD2\xBB\xBE\xD6";
// 炸弹  (bombs (before their count))
inline constexpr char kGuideBombsLabel[] = "\xD5\xA8\xB5\xAF ";
//   火力  (  reach (before the blast's reach))
inline constexpr char kGuideReachLabel[] = "  \xBB\xF0\xC1\xA6 ";
// 比分  (score (before red's and green's wins))
inline constexpr char kGuideScoreLabel[] = "\xB1\xC8\xB7\xD6 ";
//   本局  (  this round (before its time))
inline constexpr char kGuideRoundTimeLabel[] = "  \xB1\xBE\xBE\xD6 ";
//  秒 ( seconds)
inline constexpr char kGuideSecondsUnit[] = " \xC3\xEB";
