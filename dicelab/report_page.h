// dicelab report's page: one HTML file that a person opens offline and
// alone, by double-click, and can mail on. Its styles and its one small
// script are inline, its charts inline SVG, and a Content-Security-Policy
// forbids any request, so that nothing it shows can come from elsewhere.
// Every table and the P(r) chart stand without the script, which only adds
// the switch to P(result >= r) and the figures under the pointer.
#ifndef DICELAB_REPORT_PAGE_H_
#define DICELAB_REPORT_PAGE_H_

#include <string>
#include <vector>

#include "chart/line_chart.h"
#include "study/law_table.h"

namespace dicelab {

// One setting's block under the charts, its texts already in the reader's
// language.
struct ReportSetting {
  std::string name;         // "4d6e1"
  std::string description;  // the setting in words
  std::string method;       // "exact" or "simulation", translated
  std::vector<study::LawRow> law;  // the whole law, for the pointer's values
  std::vector<study::LawRow> shortTable;
  std::string pFail;       // with its method and uncertainty
  std::string rho;         // the number
  std::string rhoMeaning;  // one line for a person
  std::string dropped;     // what the figures leave out
};

struct ReportPage {
  std::string title;
  std::vector<std::vector<std::string>> table;  // headings, then a row each
  std::vector<std::string> notes;               // lines beside the table
  chart::LineChart chanceChart;   // P(result = r)
  chart::LineChart atLeastChart;  // P(result >= r)
  chart::ChartOptions look;       // of both charts
  std::vector<ReportSetting> settings;
  std::string command;  // a shell command line that makes the page again
  std::string version;  // as --version gives it
  std::string seeds;    // a line on the seeds
};

// The whole page, in the language tr() speaks. Every text of `page` may
// hold any bytes: each is escaped.
std::string renderReportHtml(const ReportPage& page);

// "12.35%": how the page writes every probability, the same in the tables
// and under the pointer.
std::string pageProbability(double probability);

}  // namespace dicelab

#endif  // DICELAB_REPORT_PAGE_H_
