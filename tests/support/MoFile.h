#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A GNU message catalogue (.mo) of the entries given, as msgfmt lays one out: the header, the table of
// msgids, the table of msgstrs, then the strings, each ending in a zero byte. The header entry (msgid
// "") says the texts are GBK unless the test gives its own first. `bigEndian` writes every word the
// other way round, as a catalogue made on such a machine is.
inline std::string MakeMoFile(std::vector<std::pair<std::string, std::string>> entries, bool bigEndian = false)
{
    if (entries.empty() || !entries.front().first.empty())
        entries.insert(entries.begin(), { "", "Content-Type: text/plain; charset=GBK\n" });
    const auto word = [bigEndian](std::string& out, size_t value) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(value >> (8 * (bigEndian ? 3 - i : i)) & 0xFF);
    };
    const size_t count = entries.size();
    const size_t originals = 28;
    const size_t translations = originals + 8 * count;
    size_t next = translations + 8 * count;
    std::string head;
    std::string tables;
    std::string strings;
    word(head, 0x950412DE);
    word(head, 0);
    word(head, count);
    word(head, originals);
    word(head, translations);
    word(head, 0);  // no hash table
    word(head, next);
    for (const bool msgids : { true, false }) {
        for (const auto& [msgid, msgstr] : entries) {
            const std::string& text = msgids ? msgid : msgstr;
            word(tables, text.size());
            word(tables, next);
            strings += text;
            strings += '\0';
            next += text.size() + 1;
        }
    }
    return head + tables + strings;
}

}  // namespace testsupport
