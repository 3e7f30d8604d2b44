#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The texts the game draws, as GBK bytes.

// The language the texts are written in, whose catalogue holds them as they are.
inline constexpr char kWrittenLanguage[] = "zh";

// 红色宝贝赢，蓝色宝贝输 (red wins, blue loses)
inline constexpr char kRedWinsText[] =
    "\xBA\xEC\xC9\xAB\xB1\xA6\xB1\xB4\xD3\xAE\xA3\xAC\xC0\xB6\xC9\xAB\xB1\xA6\xB1\xB4\xCA\xE4";
// 蓝色宝贝赢，红色宝贝输 (blue wins, red loses)
inline constexpr char kBlueWinsText[] =
    "\xC0\xB6\xC9\xAB\xB1\xA6\xB1\xB4\xD3\xAE\xA3\xAC\xBA\xEC\xC9\xAB\xB1\xA6\xB1\xB4\xCA\xE4";
// 平局 (draw)
inline constexpr char kDrawText[] = "\xC6\xBD\xBE\xD6";

// 红方赢得比赛 (red wins the match)
inline constexpr char kRedWinsMatchText[] = "\xBA\xEC\xB7\xBD\xD3\xAE\xB5\xC3\xB1\xC8\xC8\xFC";
// 蓝方赢得比赛 (blue wins the match)
inline constexpr char kBlueWinsMatchText[] = "\xC0\xB6\xB7\xBD\xD3\xAE\xB5\xC3\xB1\xC8\xC8\xFC";
// "剩余时间：" (time left:), before the round time left as minutes:seconds
inline constexpr char kTimeLeftLabel[] = "\xCA\xA3\xD3\xE0\xCA\xB1\xBC\xE4\xA3\xBA";

// "Kabloom 开发组" (the Kabloom team), three spaces and "游戏主循环花费时间：" (time taken by the main game
// loop): the status line, before the frame's time.
inline constexpr char kStatusLabel[] =
    "Kabloom \xBF\xAA\xB7\xA2\xD7\xE9   "
    "\xD3\xCE\xCF\xB7\xD6\xF7\xD1\xAD\xBB\xB7\xBB\xA8\xB7\xD1\xCA\xB1\xBC\xE4\xA3\xBA";
// "毫秒" (milliseconds)
inline constexpr char kMillisecondsUnit[] = "\xBA\xC1\xC3\xEB";

// The texts of a network game.
// 等待另一位玩家加入 (waiting for the other player to join): the host's field until the joiner comes
inline constexpr char kWaitingForJoinerText[] =
    "\xB5\xC8\xB4\xFD\xC1\xED\xD2\xBB\xCE\xBB\xCD\xE6\xBC\xD2\xBC\xD3\xC8\xEB";
// 端口： (port:), before the host's port
inline constexpr char kPortLabel[] = "\xB6\xCB\xBF\xDA\xA3\xBA";
// 加入码： (join code:), before the join code
inline constexpr char kJoinCodeLabel[] = "\xBC\xD3\xC8\xEB\xC2\xEB\xA3\xBA";
// 另一位玩家离开了游戏 (the other player has left the game)
inline constexpr char kOtherPlayerLeftText[] =
    "\xC1\xED\xD2\xBB\xCE\xBB\xCD\xE6\xBC\xD2\xC0\xEB\xBF\xAA\xC1\xCB\xD3\xCE\xCF\xB7";
// 与另一位玩家的连接断开了 (the connection to the other player is lost)
inline constexpr char kConnectionLostText[] =
    "\xD3\xEB\xC1\xED\xD2\xBB\xCE\xBB\xCD\xE6\xBC\xD2\xB5\xC4\xC1\xAC\xBD\xD3\xB6\xCF\xBF\xAA\xC1\xCB";
// 两边的游戏不一致了，帧： (the two games went apart, frame:), before the frame's number
inline constexpr char kGamesApartText[] =
    "\xC1\xBD\xB1\xDF\xB5\xC4\xD3\xCE\xCF\xB7\xB2\xBB\xD2\xBB\xD6\xC2\xC1\xCB\xA3\xAC\xD6\xA1\xA3\xBA";

// The drawn texts of one language, from its compiled gettext catalogue, looked up by msgid: the text
// as written above (or, for a text of its own, as the code writes it). A text the catalogue does not
// hold is drawn as written. Loaded once and handed to whoever draws.
class Texts {
public:
    // The texts as written.
    Texts() = default;
    // The catalogue at the path (a GNU .mo file of GBK text); the texts as written, with `problem`
    // saying why, when it cannot be read or is damaged.
    static Texts Load(const std::string& path, std::string& problem);
    // The catalogue of the language in the game folder.
    static std::string CataloguePath(const std::string& folder, const std::string& language);
    // The texts as written, for a painter that was given no catalogue.
    static const Texts& AsWritten();

    // The translation of the msgid, or the msgid itself.
    std::string_view operator()(std::string_view msgid) const;
    // The translation, or nothing when the catalogue does not hold the msgid.
    std::optional<std::string_view> Find(std::string_view msgid) const;
    size_t Count() const { return m_translations.size(); }

private:
    std::map<std::string, std::string, std::less<>> m_translations;
};
