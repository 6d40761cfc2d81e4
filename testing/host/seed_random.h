#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

namespace kurno::testing {

// The random source of seeded profiles and their edits: a fixed generator and only integer
// arithmetic of our own, so that a seed gives the same profile with every standard library.
class SeedRandom {
public:
    explicit SeedRandom(uint64_t seed) : engine_(seed) {}

    // Uniform in [0, bound); bound must not be 0.
    size_t below(size_t bound) { return static_cast<size_t>(engine_() % bound); }

    // A time within span before now, never now itself.
    int64_t timeBefore(int64_t nowMs, int64_t spanMs) {
        return nowMs - 1 - static_cast<int64_t>(below(static_cast<size_t>(spanMs)));
    }

    // A random (version 4) UUID in lower-case text.
    std::string uuid() {
        const uint64_t high = (engine_() & 0xffffffffffff0fffULL) | 0x0000000000004000ULL;
        const uint64_t low = (engine_() & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;
        char text[37];
        std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                      static_cast<unsigned>((high >> 16) & 0xffff), static_cast<unsigned>(high & 0xffff),
                      static_cast<unsigned>(low >> 48),
                      static_cast<unsigned long long>(low & 0xffffffffffffULL));
        return text;
    }

    std::string site() {
        static constexpr std::array<std::string_view, 24> sites{
            "example.org",    "wikipedia.org",   "news.example",   "recipes.example", "github.com",
            "maps.example",   "weather.example", "shop.example",   "video.example",   "music.example",
            "docs.example",   "travel.example",  "bank.example",   "mail.example",    "forum.example",
            "photos.example", "school.example",  "garden.example", "cars.example",    "books.example",
            "games.example",  "health.example",  "jobs.example",   "sport.example"};
        return std::string(sites[below(sites.size())]);
    }

    std::string word() {
        static constexpr std::array<std::string_view, 32> words{
            "home",    "guide",   "review", "summer", "winter",  "daily",  "market",   "river",
            "coffee",  "bread",   "garden", "ticket", "planet",  "engine", "history",  "island",
            "lecture", "recipe",  "trail",  "bridge", "concert", "report", "tutorial", "weekend",
            "camera",  "journal", "forest", "harbor", "library", "museum", "season",   "station"};
        return std::string(words[below(words.size())]);
    }

    // A page title as a site would give it.
    std::string title(const std::string& site) {
        std::string first = word();
        first[0] = static_cast<char>(first[0] - 'a' + 'A');
        return first + " " + word() + " - " + site;
    }

    // A password a generator would suggest.
    std::string secret(size_t length) {
        static constexpr std::string_view alphabet =
            "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!#%+=?";
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += alphabet[below(alphabet.size())];
        return text;
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace kurno::testing
