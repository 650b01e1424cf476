/*
 * Builds the self-contained HTML report page from a filled ReportPage. renderReportHtml writes the
 * head, then the comparison table, the law section with both charts, the hidden pointer readout
 * and the JSON law data, then one block per setting, the command line, and finally the inline
 * script. Each user text passes through escaped(), and the JSON is made safe inside its script
 * element separately. The script ties three things together by position: figure data-* attributes,
 * readout rows and JSON laws. The rows and laws are both built by walking page.settings in order,
 * so row i and law i always name the same setting.
 */
#include "dicelab/report_page.h"

#include <nlohmann/json.hpp>

#include "chart/svg_text.h"
#include "chart/xml_text.h"
#include "dicelab/chance_text.h"
#include "dicelab/number_format.h"
#include "dicelab/translation.h"
#include "exact/law_tail.h"

namespace dicelab {

namespace {

// Any request, even to a file beside the page, fails and says so on the
// console: the page must stand alone when mailed on.
constexpr const char* kPolicy =
    "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'";

// Print: A4 with its margins; tables and charts shrink with the text and
// wrap their cells rather than run past the paper's edge.
constexpr const char* kStyle = R"(
body { font-family: sans-serif; color: #1a1a1a; line-height: 1.4;
  max-width: 62rem; margin: 1.5rem auto; padding: 0 1rem; }
h1 { font-size: 1.5rem; }
h2 { font-size: 1.2rem; margin-top: 2rem; }
h3 { font-size: 1rem; margin-bottom: 0.3rem; }
table { border-collapse: collapse; font-variant-numeric: tabular-nums; margin: 0.5rem 0; }
caption { text-align: left; font-weight: bold; padding: 0.2rem 0; }
th, td { padding: 0.2rem 0.6rem; border-bottom: 1px solid #d0d0d0;
  text-align: right; vertical-align: top; }
th:first-child, td:first-child, .figures td:nth-child(2) { text-align: left; }
thead th { border-bottom: 2px solid #808080; }
figure { margin: 1rem 0; }
figure svg { font-family: sans-serif; display: block; width: 100%; max-width: 800px; height: auto; }
figcaption { font-size: 0.9rem; color: #4d4d4d; }
.switch button { font: inherit; padding: 0.2rem 0.8rem; }
.switch button[aria-pressed="true"] { font-weight: bold; border-width: 2px; }
.settings { display: flex; flex-wrap: wrap; gap: 0.5rem 2.5rem; }
.setting { flex: 1 1 17rem; min-width: 0; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 0.1rem 0.8rem; margin: 0.3rem 0; }
dt { font-weight: bold; }
dd { margin: 0; }
code { overflow-wrap: anywhere; }
p, li, dd, td, th { overflow-wrap: anywhere; }
@page { size: A4; margin: 12mm; }
@media print {
  body { max-width: none; margin: 0; padding: 0; font-size: 9pt; }
  .switch, .readout { display: none; }
  table, figure, .setting { break-inside: avoid; }
  h2, h3 { break-after: avoid; }
  th, td { padding: 0.1rem 0.3rem; }
}
)";

// Plain, small and optional: without it the page shows the same tables and
// the P(r) chart. It writes text only through textContent.
constexpr const char* kScript = R"(
(function () {
  "use strict";
  var laws = JSON.parse(document.getElementById("law-data").textContent);
  var figures = document.querySelectorAll("figure.law-chart");
  var buttons = document.querySelectorAll("#chart-switch button");
  var readout = document.getElementById("pointer-values");
  var shownResult = document.getElementById("pointer-result");
  var rows = readout.querySelectorAll("tbody tr");
  function show(form) {
    figures.forEach(function (figure) {
      figure.hidden = figure.getAttribute("data-form") !== form;
    });
    buttons.forEach(function (button) {
      button.setAttribute("aria-pressed",
                          String(button.getAttribute("data-form") === form));
    });
  }
  function figuresOf(law, result) {
    var k = result - law.first;
    if (k < 0) return ["0%", "100%"];
    if (k >= law.p.length) return ["0%", law.beyond];
    return [law.p[k], law.atLeast[k]];
  }
  // A thin line through the result under the pointer.
  function guide(figure, x) {
    var svg = figure.querySelector("svg");
    var line = svg.querySelector("line.guide");
    if (!line) {
      line = document.createElementNS("http://www.w3.org/2000/svg", "line");
      line.setAttribute("class", "guide");
      line.setAttribute("stroke", "#808080");
      line.setAttribute("y1", figure.getAttribute("data-plot-top"));
      line.setAttribute("y2", figure.getAttribute("data-plot-bottom"));
      svg.appendChild(line);
    }
    line.setAttribute("x1", String(x));
    line.setAttribute("x2", String(x));
  }
  function point(figure, event) {
    var svg = figure.querySelector("svg");
    var box = svg.getBoundingClientRect();
    var x = (event.clientX - box.left) * svg.viewBox.baseVal.width / box.width;
    var left = Number(figure.getAttribute("data-plot-left"));
    var right = Number(figure.getAttribute("data-plot-right"));
    if (x < left || x > right) return;
    var low = Number(figure.getAttribute("data-x-min"));
    var high = Number(figure.getAttribute("data-x-max"));
    var result = Math.round(low + (x - left) / (right - left) * (high - low));
    guide(figure, left + (result - low) / (high - low) * (right - left));
    shownResult.textContent = String(result);
    laws.forEach(function (law, i) {
      var values = figuresOf(law, result);
      rows[i].cells[1].textContent = values[0];
      rows[i].cells[2].textContent = values[1];
    });
  }
  buttons.forEach(function (button) {
    button.addEventListener("click", function () {
      show(button.getAttribute("data-form"));
    });
  });
  figures.forEach(function (figure) {
    figure.addEventListener("pointermove", function (event) {
      point(figure, event);
    });
  });
  document.getElementById("chart-switch").hidden = false;
  readout.hidden = false;
})();
)";

// Every text that reaches the page from a ReportPage goes through this, so one escaping rule
// covers titles, cells, captions and the command alike.
std::string escaped(const std::string& text) { return chart::escapeXml(text); }

// `attributes`, if any, must begin with a space and is written raw, so only fixed literals from
// this file are passed there; `text` is always escaped.
std::string element(const char* name, const std::string& text,
                    const std::string& attributes = "") {
  return std::string("<") + name + attributes + ">" + escaped(text) + "</" +
         name + ">";
}

// page.table[0] is the heading row and each later row is one line of figures; the notes follow as
// a list.
std::string comparisonSection(const ReportPage& page) {
  std::string html = "<section id=\"comparison\">\n" +
                     element("h2", tr("Comparison")) + "\n";
  // An empty table writes no table element at all, not an empty one.
  if (!page.table.empty()) {
    html += "<table class=\"figures\">\n<thead><tr>";
    for (const std::string& heading : page.table[0]) {
      html += element("th", heading, " scope=\"col\"");
    }
    html += "</tr></thead>\n<tbody>\n";
    // The body starts at index 1 because index 0 was spent on the headings.
    for (std::size_t i = 1; i < page.table.size(); ++i) {
      html += "<tr>";
      for (std::size_t k = 0; k < page.table[i].size(); ++k) {
        // The first cell of each body row becomes a row header, matching the CSS rule that
        // left-aligns the first column and the second .figures column.
        html += k == 0 ? element("th", page.table[i][k], " scope=\"row\"")
                       : element("td", page.table[i][k]);
      }
      html += "</tr>\n";
    }
    html += "</tbody>\n</table>\n";
  }
  // Empty notes are skipped so that no empty list is left on the page.
  if (!page.notes.empty()) {
    html += "<ul class=\"notes\">\n";
    for (const std::string& note : page.notes) html += element("li", note) + "\n";
    html += "</ul>\n";
  }
  return html + "</section>\n";
}

// An SVG document as an element of the page: without its XML declaration,
// and with its font given by the page's style, as HTML validators do not
// know SVG's font-family attribute.
std::string inlineSvg(const std::string& svg) {
  // Anything before the root element, such as an XML declaration, is dropped, since it is not
  // allowed in the middle of an HTML body.
  const std::size_t start = svg.find("<svg");
  // If no root element is found, the text is passed on unchanged.
  std::string element = start == std::string::npos ? svg : svg.substr(start);
  const std::string font = " font-family=\"sans-serif\"";
  const std::size_t root = element.find(font);
  // The attribute is removed only when it lies before the first '>', that is, inside the root tag;
  // identical attributes on inner elements stay.
  if (root != std::string::npos && root < element.find('>')) element.erase(root, font.size());
  return element;
}

std::string chartFigure(const chart::LineChart& chart, bool atLeast,
                        const chart::ChartOptions& look, bool hidden,
                        const std::string& caption) {
  // The frame is computed from the same chart and options that renderLineSvg uses below, so the
  // data-* numbers describe the plot exactly as it is drawn. With --x-range 5..20 the tests expect
  // data-x-min 4.5 and data-x-max 20.5.
  const chart::LineChartFrame frame = chart::lineChartFrame(chart, atLeast, look);
  // data-form must match a switch button's data-form ("chance" or "at-least") for show() to pick
  // this figure. The plot edges let point() turn pointer x into a result and place the guide line
  // between data-plot-top and data-plot-bottom.
  std::string html = std::string("<figure class=\"law-chart\" data-form=\"") +
                     (atLeast ? "at-least" : "chance") + "\" data-x-min=\"" +
                     chart::svgNumber(frame.xMin) + "\" data-x-max=\"" +
                     chart::svgNumber(frame.xMax) + "\" data-plot-left=\"" +
                     chart::svgNumber(frame.plotLeft) + "\" data-plot-right=\"" +
                     chart::svgNumber(frame.plotRight) + "\" data-plot-top=\"" +
                     chart::svgNumber(frame.plotTop) + "\" data-plot-bottom=\"" +
                     chart::svgNumber(frame.plotBottom) + "\"" +
                     (hidden ? " hidden" : "") + ">\n";
  // The chart's options in `look` are passed to both the frame and the SVG, so the range and mark
  // appear alike in both.
  html += inlineSvg(chart::renderLineSvg(chart, atLeast, look));
  html += element("figcaption", caption) + "\n</figure>\n";
  return html;
}

// Per setting, its law from its first result to its last, every result in
// between with a value, as the page writes them: what the script shows
// under the pointer. Text only; '<' is escaped so that no label can close
// the script element.
std::string lawData(const ReportPage& page) {
  // An ordered_json keeps the keys in insertion order, which is what the tests match: setting,
  // first, p, atLeast, beyond.
  nlohmann::ordered_json laws = nlohmann::ordered_json::array();
  for (const ReportSetting& setting : page.settings) {
    nlohmann::ordered_json law;
    law["setting"] = setting.name;
    // With an empty law, first is 0 and both arrays stay empty. The script's figuresOf then
    // returns "0%" and beyond for any result at or above 0.
    law["first"] = setting.law.empty() ? 0 : setting.law.front().result;
    nlohmann::ordered_json p = nlohmann::ordered_json::array();
    nlohmann::ordered_json atLeast = nlohmann::ordered_json::array();
    // p[k] and atLeast[k] must stand for the result first + k, which is how figuresOf indexes
    // them, so gaps in the law are filled in.
    for (std::size_t k = 0; k < setting.law.size(); ++k) {
      if (k > 0) {
        // A result no simulated trial gave lies between two that some did.
        for (std::int64_t r = setting.law[k - 1].result + 1; r < setting.law[k].result; ++r) {
          // A skipped result has no mass, but P(result >= r) equals that of the next result
          // present. In the test law {4,7,8}, results 5 and 6 get "0%" and "50.00%".
          p.push_back(pageProbability(0));
          atLeast.push_back(pageProbability(setting.law[k].atLeast));
        }
      }
      // Values are stored already as page text, so the pointer shows the same strings as the
      // tables.
      p.push_back(pageProbability(setting.law[k].probability));
      atLeast.push_back(pageProbability(setting.law[k].atLeast));
    }
    law["p"] = std::move(p);
    law["atLeast"] = std::move(atLeast);
    // The last row's atLeast minus its probability is the chance above the last result; figuresOf
    // shows it for any r past the end. For {8, 25%, 25%} that is 0%.
    law["beyond"] = pageProbability(
        setting.law.empty() ? 0 : setting.law.back().atLeast - setting.law.back().probability);
    laws.push_back(std::move(law));
  }
  std::string json;
  // dump(-1) writes compact JSON. ensure_ascii false keeps UTF-8 as it is, and the replace handler
  // writes invalid bytes as U+FFFD rather than throwing.
  for (char c : laws.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) {
    if (c == '<') {
      json += "\\u003c";
    } else {
      json += c;
    }
  }
  return json;
}

// Shows P(r) by default and hides P(result >= r). The switch and the readout start hidden, and
// only the script unhides them, so a page without script shows no dead controls.
std::string lawSection(const ReportPage& page) {
  std::string html = "<section id=\"law\">\n" +
                     element("h2", tr("Law of a valid trial")) + "\n";
  html += "<div id=\"chart-switch\" class=\"switch\" hidden>" +
          element("button", "P(r)",
                  " type=\"button\" data-form=\"chance\" aria-pressed=\"true\"") +
          " " +
          element("button", tr("P(result >= r)"),
                  " type=\"button\" data-form=\"at-least\" aria-pressed=\"false\"") +
          "</div>\n";
  // This is the one visible chart without the script, hence hidden = false.
  html += chartFigure(page.chanceChart, false, page.look, false,
                      tr("P(r): the chance that a valid trial's result is r"));
  html += chartFigure(page.atLeastChart, true, page.look, true,
                      tr("P(result >= r): the chance that a valid trial's "
                         "result is r or more"));
  // The caption's span is where point() writes the result under the pointer; each "-" cell waits
  // for its value.
  html += "<table id=\"pointer-values\" class=\"readout\" hidden>\n<caption>" +
          escaped(tr("Under the pointer: r =")) +
          " <span id=\"pointer-result\">-</span></caption>\n<thead><tr>" +
          element("th", tr("setting"), " scope=\"col\"") +
          element("th", "P(r)", " scope=\"col\"") +
          element("th", tr("P(result >= r)"), " scope=\"col\"") +
          "</tr></thead>\n<tbody>\n";
  // There is one row per setting, in the same order as lawData, because the script fills rows[i]
  // from laws[i].
  for (const ReportSetting& setting : page.settings) {
    html += "<tr>" + element("th", setting.name, " scope=\"row\"") +
            "<td>-</td><td>-</td></tr>\n";
  }
  html += "</tbody>\n</table>\n";
  // A JSON script type is never run; the page's script reads it by id through textContent.
  html += "<script type=\"application/json\" id=\"law-data\">" + lawData(page) +
          "</script>\n";
  return html + "</section>\n";
}

// `index` makes each section id unique even when two settings share a name.
std::string settingSection(const ReportSetting& setting, std::size_t index) {
  std::string html = "<section class=\"setting\" id=\"setting-" +
                     std::to_string(index) + "\">\n" +
                     element("h3", setting.name + " (" + setting.method + ")") +
                     "\n" + element("p", setting.description) + "\n<dl>\n";
  html += element("dt", tr("P(fail)")) + element("dd", setting.pFail) + "\n";
  html += element("dt", tr("rho")) +
          element("dd", setting.rho + ": " + setting.rhoMeaning) + "\n";
  html += element("dt", tr("dropped")) + element("dd", setting.dropped) + "\n";
  html += "</dl>\n<table class=\"law\">\n<thead><tr>" +
          element("th", "r", " scope=\"col\"") +
          element("th", "P(r)", " scope=\"col\"") +
          element("th", tr("P(result >= r)"), " scope=\"col\"") +
          "</tr></thead>\n<tbody>\n";
  // Only the short table is written here; the full law goes only into the pointer data.
  for (const study::LawRow& row : setting.shortTable) {
    html += "<tr>" + element("td", std::to_string(row.result)) +
            element("td", pageProbability(row.probability)) +
            element("td", pageProbability(row.atLeast)) + "</tr>\n";
  }
  html += "</tbody>\n</table>\n";
  return html + "</section>\n";
}

}  // namespace

// The tables and the JSON both use this one function, so the two ways of reading a probability
// cannot disagree.
std::string pageProbability(double probability) { return percentText(probability); }

std::string renderReportHtml(const ReportPage& page) {
  // Only Japanese maps to "ja"; every other chosen language is labelled "en".
  const char* language = chosenLanguage() == Language::kJapanese ? "ja" : "en";
  // The policy meta comes before any style or script, so the rules are in force before the page
  // loads anything.
  std::string html = std::string("<!DOCTYPE html>\n<html lang=\"") + language +
                     "\">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                     kPolicy +
                     "\">\n<meta name=\"viewport\" content=\"width=device-width, "
                     "initial-scale=1\">\n" +
                     element("title", page.title) + "\n<style>" + kStyle +
                     "</style>\n</head>\n<body>\n<main>\n" +
                     element("h1", page.title) + "\n";
  html += comparisonSection(page);
  html += lawSection(page);
  // The tail limit is a fraction; it is multiplied by 100 and printed in the shortest form,
  // followed by "%".
  html += "<section id=\"settings\">\n" + element("h2", tr("Each setting")) +
          "\n" +
          element("p", trFormat("Results whose P(result >= r) is below {} are "
                                "left out of these tables.",
                                formatShortest(exact::kReadableTail * 100) + "%")) +
          "\n<div class=\"settings\">\n";
  // Section ids follow the order of page.settings, starting at setting-0.
  for (std::size_t i = 0; i < page.settings.size(); ++i) {
    html += settingSection(page.settings[i], i);
  }
  html += "</div>\n</section>\n";
  // The command is escaped like any text, so its shell quotes show as &apos;, and a reader of the
  // entities gets back the exact command line.
  html += "<section id=\"again\">\n" + element("h2", tr("To make this page again")) +
          "\n<p><code>" + escaped(page.command) + "</code></p>\n" +
          element("p", page.version) + "\n" + element("p", page.seeds) +
          "\n</section>\n";
  // The script comes last so that every element it looks up by id or selector already exists when
  // it runs.
  html += std::string("</main>\n<script>") + kScript + "</script>\n</body>\n</html>\n";
  return html;
}

}  // namespace dicelab
