#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sync/capi/frame/handle.h"
#include "sync/capi/made_handles_test_support.h"
#include "sync/capi/table_test_support.h"
#include "sync/impl/holder_callbacks.h"
#include "sync/store/settings/allowed_http_website.h"
#include "sync/store/settings/allowed_popup_website.h"
#include "sync/store/settings/setting.h"

// The table's rows as the manifest declares them, and a caller that calls any slot with
// arguments built from those declarations, so that tests cover every row of a family from one
// table of cases instead of one hand-written call per member.
namespace com::kurno::sync::capi::test_support {

struct ManifestParam {
    std::string ctype;
    std::string name;
    bool optional = false;
};

struct ManifestRow {
    size_t slot = 0;
    std::string path;  // without "root.com.kurno.sync."
    std::string member;
    std::string kind;
    std::string result;
    std::vector<ManifestParam> params;
    bool unreadReceiver = false;
};

inline std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

inline std::vector<std::string> split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
        parts.push_back(trimmed(text.substr(start, at - start)));
    }
    parts.push_back(trimmed(text.substr(start)));
    return parts;
}

// The names of an X-macro list a row's parameters are taken from ("void* each of MACRO in PATH").
inline std::vector<std::string> listedNames(const std::string& macro) {
#define KURNO_LISTED_NAME(name) #name,
    if (macro == "KURNO_HOLDER_CALLBACKS") return {KURNO_HOLDER_CALLBACKS(KURNO_LISTED_NAME)};
#undef KURNO_LISTED_NAME
    throw std::runtime_error("the manifest names an unknown list " + macro);
}

// One item of a row's parameters: "type name", "type name?" or "type each of MACRO in PATH".
inline void appendParams(const std::string& item, std::vector<ManifestParam>& params) {
    const auto listed = item.find(" each of ");
    if (listed != std::string::npos) {
        const auto macro = split(item.substr(listed + 9), " ").front();
        for (auto& name : listedNames(macro)) {
            params.push_back({item.substr(0, listed), std::move(name)});
        }
        return;
    }
    const auto space = item.rfind(' ');
    ManifestParam param{item.substr(0, space), item.substr(space + 1)};
    if (param.name.back() == '?') {
        param.optional = true;
        param.name.pop_back();
    }
    params.push_back(param);
}

// Every slot's row; the build's tests run with KURNO_SOURCE_DIR set to the source tree.
inline const std::vector<ManifestRow>& manifestRows() {
    static const std::vector<ManifestRow> rows = [] {
        const char* source = std::getenv("KURNO_SOURCE_DIR");
        const std::string path = std::string(source ? source : ".") + "/sync/capi/table_manifest.txt";
        std::ifstream in(path);
        if (!in) {
            throw std::runtime_error("cannot read " + path + " (set KURNO_SOURCE_DIR to the source tree)");
        }
        std::vector<ManifestRow> read;
        for (std::string line; std::getline(in, line);) {
            if (trimmed(line).empty() || line[0] == '#') continue;
            auto cells = split(line, "|");
            if (cells.size() < 7 || cells[1] == "end") continue;
            ManifestRow row;
            row.slot = read.size();
            const std::string prefix = "root.com.kurno.sync.";
            row.path = cells[1].rfind(prefix, 0) == 0 ? cells[1].substr(prefix.size()) : cells[1];
            row.member = cells[2];
            row.kind = cells[3];
            row.result = cells[4];
            if (!cells[5].empty()) {
                for (const auto& item : split(cells[5], ",")) {
                    appendParams(item, row.params);
                }
            }
            row.unreadReceiver = cells.size() > 8 && cells[8] == "unread";
            read.push_back(row);
        }
        return read;
    }();
    return rows;
}

inline const ManifestRow* findRow(const std::string& path, const std::string& member) {
    for (const auto& row : manifestRows()) {
        if (row.path == path && row.member == member) return &row;
    }
    return nullptr;
}

// Calls a slot with every argument widened to a machine word, as the platform's C calling
// convention passes pointers, one-pointer handle records, integers and truth values alike. A
// truth value given as 2 or 3 reaches the entry as that byte: what a host's C compiler could pass.
inline uint64_t callSlot(size_t slot, const std::vector<uint64_t>& args) {
    using Entry = uint64_t (*)(uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t,
                               uint64_t, uint64_t, uint64_t, uint64_t);
    const auto* table = reinterpret_cast<void* const*>(&api());
    std::vector<uint64_t> a(args);
    a.resize(12, 0);
    const auto entry = reinterpret_cast<Entry>(table[slot]);
    return entry(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
}

inline uint64_t word(const void* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

inline bool isHandle(const std::string& ctype) {
    return ctype.rfind("kref:", 0) == 0;
}

// Arguments and results of the calls of one test: keeps every handle and text alive until the
// test ends, and renders results as text to compare them.
class Calls {
public:
    ~Calls() {
        for (void* ref : handles_)
            api().DisposeStablePointer(ref);
    }

    void* keep(void* ref) {
        if (ref) handles_.push_back(ref);
        return ref;
    }
    const char* text(std::string value) {
        texts_.push_back(std::make_unique<std::string>(std::move(value)));
        return texts_.back()->c_str();
    }

    // The result as text: texts as they are, truth values and numbers in decimal, handles by
    // their text form; the failure values as "<NULL>".
    std::string render(const std::string& ctype, uint64_t raw) {
        if (ctype == "const char*") return take(reinterpret_cast<const char*>(raw));
        if (ctype == "bool") return (raw & 0xFF) != 0 ? "true" : "false";
        if (ctype == "int32_t") return std::to_string(static_cast<int32_t>(raw));
        if (ctype == "int64_t") return std::to_string(static_cast<int64_t>(raw));
        if (isHandle(ctype)) {
            void* ref = keep(reinterpret_cast<void*>(raw));
            return ref ? textOf(ref) : "<NULL>";
        }
        return "<void>";
    }

    // A valid value of the declared type; variant makes distinct values of one type.
    uint64_t valid(const ManifestParam& param, const std::string& rowPath, int variant) {
        const auto& t = param.ctype;
        if (t == "bool") return static_cast<uint64_t>(variant % 2);
        if (t == "int32_t" || t == "int64_t") return static_cast<uint64_t>(100 + variant);
        if (t == "const char*") return word(text(param.name + "-" + std::to_string(variant)));
        const std::string q = t.substr(5);
        if (q == "Any") return word(keep(kUtil().stringToObject("any").ref));
        if (q == "List" || q == "MutableList") return word(keep(kUtil().newList().ref));
        if (q == "Array") return word(keep(arrayOf({})));
        if (q == "Encoder") return word(keep(newEncoder()));
        if (q == "Decoder") {
            // A codec's read member: the record's path is the codec's, less ".JsonCodec".
            const std::string codec = rowPath.substr(0, rowPath.rfind('.'));
            return word(keep(decoderOf(jsonOfRecord(codec.substr(0, codec.rfind('.'))))));
        }
        const std::string store = "com.kurno.sync.store.settings.";
        if (q == store + "Setting")
            return word(keep(newHandle(std::make_shared<const store::settings::Setting>("k", "{}"))));
        if (q == store + "AllowedHttpWebsite")
            return word(keep(
                newHandle(std::make_shared<const store::settings::AllowedHttpWebsite>("h", "{}", false))));
        if (q == store + "AllowedPopupWebsite")
            return word(keep(
                newHandle(std::make_shared<const store::settings::AllowedPopupWebsite>("p", "{}", false))));
        return word(objectOfClass(q.substr(std::string("com.kurno.sync.").size()), variant));
    }

    // A new object of the class at that path, from its first constructor, one of its constants
    // (by variant) or its one instance; NULL when the table makes none.
    void* objectOfClass(const std::string& path, int variant) {
        std::vector<size_t> entries;
        for (const auto& row : manifestRows()) {
            if (row.path != path) continue;
            if (row.kind == "entry") entries.push_back(row.slot);
            if (row.kind == "instance") return keep(reinterpret_cast<void*>(callSlot(row.slot, {})));
            if (row.kind == "constructor")
                return keep(reinterpret_cast<void*>(callSlot(row.slot, validArgs(row, variant))));
        }
        if (entries.empty()) return nullptr;
        return keep(
            reinterpret_cast<void*>(callSlot(entries[static_cast<size_t>(variant) % entries.size()], {})));
    }

    // A payload a package-level parser is given is the JSON form of the record it answers.
    std::vector<uint64_t> validArgs(const ManifestRow& row, int variant) {
        std::vector<uint64_t> args;
        for (size_t i = 0; i < row.params.size(); ++i) {
            const auto& param = row.params[i];
            if (row.kind == "package" && param.name == "payload" && isHandle(row.result)) {
                args.push_back(
                    word(text(jsonOfRecord(row.result.substr(std::string("kref:com.kurno.sync.").size())))));
            } else {
                args.push_back(valid(param, row.path + "." + row.member, variant + static_cast<int>(i)));
            }
        }
        return args;
    }

    // Whether every argument of the row can be built (the table makes no remote-tabs provider).
    bool canBuild(const ManifestRow& row) {
        for (const auto& param : row.params) {
            if (param.ctype.rfind("kref:com.kurno.sync.data.provider.RemoteTabs", 0) == 0) return false;
        }
        return true;
    }

    // The JSON form of a record of the class at that path, as its own codec writes it.
    std::string jsonOfRecord(const std::string& path) {
        const auto* write = findRow(path + ".JsonCodec", "write");
        const auto* codec = findRow(path + ".JsonCodec", "_instance");
        if (!write || !codec) return "{}";
        void* encoder = keep(newEncoder());
        void* codecRef = keep(reinterpret_cast<void*>(callSlot(codec->slot, {})));
        callSlot(write->slot, {word(codecRef), word(encoder), word(objectOfClass(path, 0))});
        return encodedText(encoder);
    }

private:
    std::vector<void*> handles_;
    std::vector<std::unique_ptr<std::string>> texts_;
};

}  // namespace com::kurno::sync::capi::test_support
