#include "graphics/Texts.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Files.h"

namespace {

constexpr uint32_t kMagic = 0x950412DE;
constexpr uint32_t kSwappedMagic = 0xDE120495;
constexpr uint32_t kNewestMajorRevision = 1;
constexpr size_t kHeaderSize = 28;          // magic, revision, count, the two tables, the hash table
constexpr size_t kMaxCatalogueSize = 1 << 20;  // the game's texts take a few kilobytes

// The words and strings of a .mo file, in the byte order its magic number says.
class MoFile {
public:
    explicit MoFile(std::string_view bytes) : m_bytes(bytes) {}

    std::optional<uint32_t> Word(size_t offset) const
    {
        if (offset > m_bytes.size() || m_bytes.size() - offset < 4)
            return std::nullopt;
        uint32_t word = 0;
        for (size_t i = 0; i < 4; ++i) {
            const auto byte = static_cast<uint8_t>(m_bytes[offset + (m_swapped ? 3 - i : i)]);
            word |= static_cast<uint32_t>(byte) << (8 * i);
        }
        return word;
    }

    // Whether the file opens with the magic number, in either byte order.
    bool ReadMagic()
    {
        if (Word(0) == kSwappedMagic)
            m_swapped = true;
        return Word(0) == kMagic;
    }

    // The string of entry `index` of the table at `table` (each entry its length, then its offset),
    // which ends in a zero byte inside the file.
    std::optional<std::string_view> String(uint32_t table, uint32_t index) const
    {
        const size_t entry = static_cast<size_t>(table) + static_cast<size_t>(index) * 8;
        const std::optional<uint32_t> length = Word(entry);
        const std::optional<uint32_t> offset = Word(entry + 4);
        if (!length || !offset || *offset >= m_bytes.size() || m_bytes.size() - *offset <= *length ||
            m_bytes[static_cast<size_t>(*offset) + *length] != '\0')
            return std::nullopt;
        return m_bytes.substr(*offset, *length);
    }

private:
    std::string_view m_bytes;
    bool m_swapped = false;
};

// Whether the catalogue's header entry says its texts are GBK, the one encoding the game draws.
bool SaysGbk(std::string_view header)
{
    constexpr std::string_view kCharset = "charset=";
    const size_t at = header.find(kCharset);
    if (at == std::string_view::npos)
        return false;
    std::string_view charset = header.substr(at + kCharset.size());
    charset = charset.substr(0, charset.find_first_of(" ;\n"));
    return charset == "GBK" || charset == "gbk";
}

// The catalogue's translations; what is wrong with it when it is damaged.
std::optional<std::string> Parse(std::string_view bytes, std::map<std::string, std::string, std::less<>>& translations)
{
    MoFile file(bytes);
    if (bytes.size() < kHeaderSize || !file.ReadMagic())
        return "is not a message catalogue";
    if (*file.Word(4) >> 16 > kNewestMajorRevision)
        return "is a catalogue of a newer format";
    const uint32_t count = *file.Word(8);
    const uint32_t originals = *file.Word(12);
    const uint32_t translated = *file.Word(16);
    bool gbk = false;
    for (uint32_t index = 0; index < count; ++index) {
        const std::optional<std::string_view> msgid = file.String(originals, index);
        const std::optional<std::string_view> msgstr = file.String(translated, index);
        if (!msgid || !msgstr)
            return "is damaged: text " + std::to_string(index) + " lies outside the file";
        if (msgid->empty())
            gbk = SaysGbk(*msgstr);
        else if (!msgstr->empty())
            translations.emplace(*msgid, *msgstr);
    }
    if (!gbk)
        return "does not say its texts are GBK";
    return std::nullopt;
}

}  // namespace

Texts Texts::Load(const std::string& path, std::string& problem)
{
    problem.clear();
    const int lookUpError = platform::LookUpError(path);
    if (lookUpError != 0) {
        problem = std::string("cannot be read (") + std::strerror(lookUpError) + ")";
        return {};
    }
    if (!platform::IsRegularFile(path)) {
        problem = "is not a file";
        return {};
    }
    std::error_code unread;
    if (std::filesystem::file_size(path, unread) > kMaxCatalogueSize) {
        problem = "is larger than " + std::to_string(kMaxCatalogueSize) + " bytes";
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        problem = "cannot be opened";
        return {};
    }
    const std::string bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    Texts texts;
    if (std::optional<std::string> damage = Parse(bytes, texts.m_translations)) {
        problem = std::move(*damage);
        return {};
    }
    return texts;
}

std::string Texts::CataloguePath(const std::string& folder, const std::string& language)
{
    return folder + "/locale/" + language + "/LC_MESSAGES/kabloom.mo";
}

const Texts& Texts::AsWritten()
{
    static const Texts asWritten;
    return asWritten;
}

std::string_view Texts::operator()(std::string_view msgid) const
{
    return Find(msgid).value_or(msgid);
}

std::optional<std::string_view> Texts::Find(std::string_view msgid) const
{
    const auto found = m_translations.find(msgid);
    if (found == m_translations.end())
        return std::nullopt;
    return found->second;
}
