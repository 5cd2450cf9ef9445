// Gathers the benchmark runs of several database sizes into one Markdown table of medians:
// for each measurement our time, SQLite's time for the same work where there is one, and
// their ratio; then peak memory against the database's size.
//
//   bench_report OUT.md MACHINE.txt LABEL=DIR [LABEL=DIR ...]
//
// Each DIR holds Google Benchmark JSON files (*.json, run with repetitions) and memory.json.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// SQLite doing the same work, or the same work done the obvious way (the text analyses).
const std::string kReferenceSuffixes[] = { "_SQLite", "_Reference" };

// "BM_X/4" has its reference in "BM_X_SQLite/4"; "BM_X" in "BM_X_SQLite".
std::string referenceName(const std::string &name, const std::string &suffix)
{
    const auto slash = name.find('/');
    if (slash == std::string::npos)
        return name + suffix;
    return name.substr(0, slash) + suffix + name.substr(slash);
}

bool isReference(const std::string &name)
{
    for (const std::string &suffix : kReferenceSuffixes) {
        if (name.find(suffix) != std::string::npos)
            return true;
    }
    return false;
}

// The reference of a measurement among the medians, if it has one.
std::map<std::string, double>::const_iterator referenceOf(
    const std::map<std::string, double> &medians, const std::string &name)
{
    for (const std::string &suffix : kReferenceSuffixes) {
        const auto at = medians.find(referenceName(name, suffix));
        if (at != medians.end())
            return at;
    }
    return medians.end();
}

// The sections of an earlier report that were written by hand (any "## " section but those
// made here), kept at the end of the new one.
std::string handWrittenSections(const char *path)
{
    std::ifstream in(path);
    std::string line, kept;
    bool keeping = false;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0)
            keeping = line != "## Machine" && line != "## Times (ms)" && line != "## Memory";
        if (keeping)
            kept += line + '\n';
    }
    return kept;
}

// Benchmark names in order, their numeric arguments compared as numbers (ChartData/9 before
// ChartData/10).
bool nameLess(const std::string &a, const std::string &b)
{
    const auto sa = a.find('/'), sb = b.find('/');
    const std::string ba = a.substr(0, sa), bb = b.substr(0, sb);
    if (ba != bb)
        return ba < bb;
    const long na = sa == std::string::npos ? -1 : std::atol(a.c_str() + sa + 1);
    const long nb = sb == std::string::npos ? -1 : std::atol(b.c_str() + sb + 1);
    return na < nb;
}

double toMs(double value, const std::string &unit)
{
    if (unit == "ns")
        return value / 1e6;
    if (unit == "us")
        return value / 1e3;
    if (unit == "s")
        return value * 1e3;
    return value;
}

// A benchmark's name without the "/iterations:N" that a fixed number of iterations adds.
std::string withoutIterations(const std::string &name)
{
    const auto at = name.find("/iterations:");
    return at == std::string::npos ? name : name.substr(0, at);
}

struct Size {
    std::string label;
    std::map<std::string, double> medianMs; // benchmark name -> median real time
    double peakRss = 0, databaseBytes = 0;
    std::map<std::string, double> exportPeakRss; // by format: the peak while exporting
    // The text of the cases, its index and the peak with it (absent from older runs).
    double textBytes = 0, indexBytes = 0, peakRssIndexed = 0;
    double indexAddedRss = 0, indexAddedPeak = 0; // over the loaded cases, without the window
    // The words of the text analyses: their own count, and what they add over the loaded cases.
    double wordsBytes = 0, wordsAddedRss = 0, wordsAddedPeak = 0;
};

Size readSize(const std::string &label, const fs::path &dir)
{
    Size size { label, {}, 0, 0, {}, 0, 0, 0, 0, 0, 0, 0, 0 };
    for (const auto &entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        const json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded())
            continue;
        if (entry.path().filename() == "memory.json") {
            size.peakRss = doc.value("peak_rss_bytes", 0.0);
            size.databaseBytes = doc.value("database_bytes", 0.0);
            size.textBytes = doc.value("indexed_text_bytes", 0.0);
            size.indexBytes = doc.value("text_index_bytes", 0.0);
            size.peakRssIndexed = doc.value("peak_rss_indexed_bytes", 0.0);
            continue;
        }
        if (entry.path().filename() == "index-memory.json") {
            // Its own process, without the window: what the index adds to the loaded cases.
            const double cases = doc.value("resident_cases_bytes", 0.0);
            size.indexAddedRss = doc.value("resident_with_index_bytes", 0.0) - cases;
            size.indexAddedPeak = doc.value("peak_while_indexing_bytes", 0.0) - cases;
            continue;
        }
        if (entry.path().filename() == "words-memory.json") {
            const double cases = doc.value("resident_cases_bytes", 0.0);
            size.wordsBytes = doc.value("text_words_bytes", 0.0);
            size.wordsAddedRss = doc.value("resident_with_words_bytes", 0.0) - cases;
            size.wordsAddedPeak = doc.value("peak_while_reading_bytes", 0.0) - cases;
            if (size.textBytes == 0)
                size.textBytes = doc.value("indexed_text_bytes", 0.0);
            continue;
        }
        if (entry.path().filename().string().rfind("memory-", 0) == 0) {
            // Its own process: the growth over its own peak just before the export is the export's.
            size.exportPeakRss[doc.value("export_format", "")]
                = doc.value("export_peak_rss_bytes", 0.0) - doc.value("peak_rss_bytes", 0.0);
            continue;
        }
        for (const json &b : doc.value("benchmarks", json::array())) {
            if (b.value("aggregate_name", "") != "median")
                continue;
            size.medianMs[withoutIterations(b.value("run_name", ""))]
                = toMs(b.value("real_time", 0.0), b.value("time_unit", "ns"));
        }
    }
    return size;
}

std::string ms(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, v < 1 ? "%.3f" : (v < 100 ? "%.1f" : "%.0f"), v);
    return buf;
}

std::string displayName(std::string name)
{
    if (name.rfind("BM_", 0) == 0)
        name = name.substr(3);
    for (char &c : name)
        if (c == '_')
            c = ' ';
    return name;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_report OUT.md MACHINE.txt LABEL=DIR...\n");
        return 2;
    }
    std::vector<Size> sizes;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto eq = arg.find('=');
        if (eq == std::string::npos) {
            std::fprintf(stderr, "bench_report: expected LABEL=DIR, got %s\n", argv[i]);
            return 2;
        }
        sizes.push_back(readSize(arg.substr(0, eq), arg.substr(eq + 1)));
    }
    std::vector<std::string> names; // ours, without the references
    for (const Size &size : sizes)
        for (const auto &entry : size.medianMs)
            if (!isReference(entry.first)
                && std::find(names.begin(), names.end(), entry.first) == names.end())
                names.push_back(entry.first);
    std::sort(names.begin(), names.end(), nameLess);

    std::ostringstream out;
    out << "# Benchmark results\n\n"
        << "Medians of repeated runs, in milliseconds; \"SQLite\" is the same filter or count done "
           "by SQLite on the same file (for the text analyses, the same analysis computed the "
           "obvious way), and \"ratio\" is ours divided by it. Produced by "
           "`bash scripts/bench`; sections written by hand are kept at the end.\n\n## "
           "Machine\n\n```\n";
    std::ifstream machine(argv[2]);
    out << machine.rdbuf() << "```\n\n## Times (ms)\n\n| measurement |";
    for (const Size &s : sizes)
        out << ' ' << s.label << " ours | " << s.label << " SQLite | " << s.label << " ratio |";
    out << "\n|---|";
    for (size_t i = 0; i < sizes.size(); ++i)
        out << "---:|---:|---:|";
    out << '\n';
    for (const std::string &name : names) {
        out << "| " << displayName(name) << " |";
        for (const Size &s : sizes) {
            const auto ours = s.medianMs.find(name);
            const auto ref = referenceOf(s.medianMs, name);
            out << ' ' << (ours != s.medianMs.end() ? ms(ours->second) : "") << " | "
                << (ref != s.medianMs.end() ? ms(ref->second) : "") << " | ";
            if (ours != s.medianMs.end() && ref != s.medianMs.end() && ref->second > 0) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%.2f", ours->second / ref->second);
                out << buf;
            }
            out << " |";
        }
        out << '\n';
    }
    out << "\n## Memory\n\n| cases | database (MB) | peak resident after start-up (MB) | ratio "
           "| indexed text (MB) | text index (MB) | peak resident with the text index (MB) "
           "| resident added by the text index (MB) | peak added while indexing (MB) "
           "| CSV export, peak above its start (MB) | XLSX export, peak above its start (MB) "
           "| words of the text analyses (MB) | resident added by them (MB) "
           "| peak added while reading them (MB) |\n"
        << "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    const auto mb = [](double bytes) { return bytes > 0 ? ms(bytes / 1048576.0) : std::string(); };
    for (const Size &s : sizes) {
        const auto above = [&s](const char *format) {
            const auto it = s.exportPeakRss.find(format);
            if (it == s.exportPeakRss.end())
                return std::string();
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.1f", it->second / 1048576.0);
            return std::string(buf);
        };
        char buf[160];
        std::snprintf(buf, sizeof buf, "| %s | %.1f | %.1f | %.2f |", s.label.c_str(),
            s.databaseBytes / 1048576.0, s.peakRss / 1048576.0,
            s.databaseBytes > 0 ? s.peakRss / s.databaseBytes : 0.0);
        out << buf << ' ' << mb(s.textBytes) << " | " << mb(s.indexBytes) << " | "
            << mb(s.peakRssIndexed) << " | " << mb(s.indexAddedRss) << " | " << mb(s.indexAddedPeak)
            << " | " << above("csv") << " | " << above("xlsx") << " | " << mb(s.wordsBytes) << " | "
            << mb(s.wordsAddedRss) << " | " << mb(s.wordsAddedPeak) << " |\n";
    }
    const std::string kept = handWrittenSections(argv[1]);
    if (!kept.empty())
        out << '\n' << kept;
    std::ofstream file(argv[1]);
    file << out.str();
    return file ? 0 : 1;
}
