// The PDF probes of the tests: poppler's pdfinfo, pdftotext -bbox and
// pdftoppm, and qpdf --check, run on a made file.
#pragma once

// The tests that make the files install Qt's PDF writer through it.
#include "ui/platform/CPQtPDFService.h"

#include <cstdio>
#include <QRegularExpression>
#include <QString>

#include <string>
#include <vector>

inline std::string CPRunProbe(const std::string& command, int* status = nullptr)
{
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    const int result = pclose(pipe);
    if (status)
        *status = result;
    return out;
}

inline std::string CPQuoted(const std::string& path) { return "'" + path + "'"; }

// "Pages:" of pdfinfo, -1 when the file is no PDF.
inline int CPProbePageCount(const std::string& path)
{
    const QString info = QString::fromStdString(CPRunProbe("pdfinfo " + CPQuoted(path)));
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline std::string CPProbeInfo(const std::string& path) { return CPRunProbe("pdfinfo " + CPQuoted(path)); }

inline bool CPProbeQpdfCheck(const std::string& path)
{
    int status = -1;
    CPRunProbe("qpdf --check " + CPQuoted(path), &status);
    return status == 0;
}

struct CPProbeWord {
    std::string text;
    double xMin, yMin, xMax, yMax;
    int page;
};

// Every word of every page with its box, in points from the page's top left.
inline std::vector<CPProbeWord> CPProbeWords(const std::string& path)
{
    std::vector<CPProbeWord> words;
    const QString html = QString::fromStdString(CPRunProbe("pdftotext -bbox " + CPQuoted(path) + " -"));
    static const QRegularExpression item(
        "<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>");
    int page = 0;
    for (const QRegularExpressionMatch& m : item.globalMatch(html)) {
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        words.push_back(CPProbeWord{m.captured(5).toStdString(), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                    m.captured(3).toDouble(), m.captured(4).toDouble(), page});
    }
    return words;
}

// The grey image of one page at dpi (pdftoppm), row by row; empty on failure.
struct CPProbeImage {
    int width = 0, height = 0;
    std::vector<unsigned char> grey;
    int At(int x, int y) const { return grey[size_t(y) * size_t(width) + size_t(x)]; }
};

inline CPProbeImage CPProbeRender(const std::string& path, int page, int dpi)
{
    CPProbeImage image;
    const std::string pgm = CPRunProbe("pdftoppm -gray -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                                       " -l " + std::to_string(page) + " " + CPQuoted(path) + " 2>/dev/null");
    // P5 width height 255 then the bytes.
    int max = 0, read = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &image.width, &image.height, &max, &read) != 3)
        return CPProbeImage();
    const size_t start = size_t(read) + 1;
    if (pgm.size() < start + size_t(image.width) * size_t(image.height))
        return CPProbeImage();
    image.grey.assign(pgm.begin() + long(start), pgm.end());
    return image;
}
