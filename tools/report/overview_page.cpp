// overview_page.cpp - writes the overview page: the files read and their
// messages, the summary table (sorted by a click on a column head), the
// learning curves, the plots by group and the group comparison.
#include "overview_page.h"

#include <algorithm>
#include <string_view>

#include "file_system.h"
#include "svg.h"

namespace kelora::report {
namespace {

// Inline style and script only: nothing may be fetched, also when the page
// is opened from a USB stick without a network.
constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Kelora report</title>
<style>
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 14px; margin: 1.5em; color: #212121; }
h1 { font-size: 1.6em; }
h2 { font-size: 1.25em; margin-top: 1.6em; border-bottom: 1px solid #bdbdbd; }
table { border-collapse: collapse; }
th, td { border: 1px solid #d0d0d0; padding: 2px 6px; white-space: nowrap; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
#summary thead th { background: #eceff1; cursor: pointer; position: sticky; top: 0; user-select: none; }
#summary thead th:hover { background: #cfd8dc; }
#summary th[aria-sort="ascending"]::after { content: " \25B2"; }
#summary th[aria-sort="descending"]::after { content: " \25BC"; }
#summary tbody tr:nth-child(even) { background: #fafafa; }
.scroll { overflow-x: auto; max-height: 70vh; }
.warnings li { color: #8d1c1c; }
figure { margin: 1em 0; }
figure svg { max-width: 100%; height: auto; border: 1px solid #e0e0e0; }
.groups { display: flex; flex-wrap: wrap; gap: 1em; }
#tests thead th { background: #eceff1; }
.results { max-width: 52em; line-height: 1.45; }
.results h4 { margin: 1em 0 0.3em; }
.results p { margin: 0; }
</style>
</head>
<body>
<h1>Kelora report</h1>
)";

// Sorting: a click on a column head sorts by that column, ascending, a
// second click descending. A column whose filled cells are all numbers
// (in the table's decimal mark) sorts by value; others, and the columns of
// names (data-sort="text"), by their text. Empty cells come last; equal
// cells keep their order.
constexpr std::string_view kScript = R"(<script>
(function () {
  var table = document.getElementById("summary");
  if (!table) return;
  var mark = table.getAttribute("data-decimal");
  var heads = table.tHead.rows[0].cells;
  function number(text) {
    return Number(mark === "," ? text.replace(",", ".") : text);
  }
  function isNumber(text) {
    return /^-?[0-9]+([.,][0-9]+)?$/.test(text) && !isNaN(number(text));
  }
  function sortBy(column) {
    var head = heads[column];
    var up = head.getAttribute("aria-sort") !== "ascending";
    for (var k = 0; k < heads.length; ++k) heads[k].removeAttribute("aria-sort");
    head.setAttribute("aria-sort", up ? "ascending" : "descending");
    var body = table.tBodies[0];
    var rows = Array.prototype.slice.call(body.rows);
    var numeric = head.getAttribute("data-sort") !== "text" &&
        rows.every(function (row) {
          var text = row.cells[column].textContent;
          return text === "" || isNumber(text);
        });
    rows.sort(function (a, b) {
      var x = a.cells[column].textContent, y = b.cells[column].textContent;
      if (x === "" || y === "") return (x === "") - (y === "");
      var order = numeric ? number(x) - number(y) : x.localeCompare(y, "hu");
      return up ? order : -order;
    });
    rows.forEach(function (row) { body.appendChild(row); });
  }
  Array.prototype.forEach.call(heads, function (head, column) {
    head.title = "Sort by " + head.textContent;
    head.addEventListener("click", function () { sortBy(column); });
  });
})();
</script>
)";

// Tells whether a cell looks like a plain decimal number, which only decides its alignment. The
// flag digits means "a digit was seen since the start or since the mark", and it is tested both at
// the mark and at the end. With a decimal comma "-1,5" passes, while "", "-", ",5", "5,", "1.5"
// and "1,2,3" fail. A plus sign, an exponent or a space also makes the cell text.
bool IsNumber(std::string_view text, char decimal_mark) {
  if (text.empty()) return false;
  // A leading minus is stepped over; a cell of "-" alone never enters the loop and fails because
  // digits is still false.
  std::size_t k = text[0] == '-' ? 1 : 0;
  bool digits = false, mark = false;
  for (; k < text.size(); ++k) {
    if (text[k] >= '0' && text[k] <= '9') {
      digits = true;
    } else if (text[k] == decimal_mark && !mark && digits) {
      mark = true;
      // Cleared so that at least one digit has to follow the mark: "12," reaches the end with
      // digits false.
      digits = false;
    } else {
      return false;
    }
  }
  return digits;
}

// The SVG document without its XML declaration, to stand inside HTML.
std::string_view InlineSvg(std::string_view svg) {
  // An XML declaration may stand only at the start of a document, so it has to go before the
  // picture is put in the middle of the page. When there is no line break, find gives npos, npos +
  // 1 wraps to 0 and nothing is cut. The result is a view into the caller's text, valid only as
  // long as that text lives.
  if (svg.substr(0, 5) == "<?xml") svg.remove_prefix(svg.find('\n') + 1);
  return svg;
}

// The anchor that ties a summary row to its picture: SummarySection links to it and CurveSection
// sets it as the figure's id, so both have to count from the same zero-based index. Index 0 gives
// "curve-1".
std::string CurveId(std::size_t k) { return "curve-" + std::to_string(k + 1); }

// Appends the list of files, then the remarks, then the messages. The three are independent:
// remarks and messages are written also when no file was read. Paths, remarks and notes come from
// outside the page, so each goes through EscapeXml.
void FilesSection(std::string& html, const PageContent& content) {
  html += "<h2>Files read</h2>\n";
  if (content.files.empty()) {
    html += "<p>No result file was read.</p>\n";
  } else {
    html += "<ol class=\"files\">\n";
    for (const FileRead& file : content.files) {
      html += "<li>" + EscapeXml(file.path) + " (" +
              std::to_string(file.examinations) +
              (file.examinations == 1 ? " examination" : " examinations") +
              ")</li>\n";
    }
    html += "</ol>\n";
  }
  for (const std::string& remark : content.remarks) {
    html += "<p class=\"remark\">" + EscapeXml(remark) + "</p>\n";
  }
  // Without notes the section ends here with a sentence saying so, so a reader can tell "nothing
  // to report" from a list that is absent.
  if (content.notes.empty()) {
    html += "<p>No messages or warnings.</p>\n";
    return;
  }
  html += "<h3>Messages and warnings</h3>\n<ul class=\"warnings\">\n";
  for (const std::string& note : content.notes) {
    html += "<li>" + EscapeXml(note) + "</li>\n";
  }
  html += "</ul>\n";
}

// The columns a reader looks for first, on the left, and the measures in
// view beside them; the others follow in the table's order.
constexpr std::string_view kFirstColumns[] = {
    "participant", "exam", "ending", "nat", "aler", "rer", "ger"};

// Columns of names, which may be digits only ("007", "012"): sorted and
// aligned as text, not as numbers.
constexpr std::string_view kNameColumns[] = {"participant", "experimenter"};

// Asked for both the column head and its cells, so that a column the script sorts as text is never
// right-aligned as numbers. The match is exact, including upper and lower case.
bool IsNameColumn(std::string_view head) {
  return std::find(std::begin(kNameColumns), std::end(kNameColumns), head) !=
         std::end(kNameColumns);
}

// Returns a permutation of the column indices: the preferred columns that exist, in the order of
// kFirstColumns, then the rest in table order. Heads file, exam, participant, nat give 2, 1, 3, 0.
// A preferred name that the table lacks is skipped, and of two equal heads only the first is moved
// forward.
std::vector<std::size_t> ColumnOrder(const std::vector<std::string>& heads) {
  std::vector<std::size_t> order;
  for (std::string_view first : kFirstColumns) {
    const auto at = std::find(heads.begin(), heads.end(), first);
    if (at != heads.end()) order.push_back(at - heads.begin());
  }
  for (std::size_t c = 0; c < heads.size(); ++c) {
    // Indices already placed are passed over, so each column appears exactly once.
    if (std::find(order.begin(), order.end(), c) == order.end()) {
      order.push_back(c);
    }
  }
  return order;
}

// Builds the table from the finished CSV text instead of from the measures, so the page shows the
// same digits as the CSV table. The text has to be parsed with the separator it was written with.
// The id "summary", the data-decimal attribute and data-sort are what the script at the end of the
// page looks for.
void SummarySection(std::string& html, const PageContent& content) {
  const std::vector<std::vector<std::string>> rows =
      ReadCsvRows(content.summary, content.format.separator);
  html += "<h2>Summary</h2>\n";
  // Row 0 holds the heads, so fewer than two rows means there is no examination. The table is then
  // left out, and the script stops when it does not find it.
  if (rows.size() < 2) {
    html += "<p>No examination was read.</p>\n";
    return;
  }
  const std::vector<std::size_t> order = ColumnOrder(rows[0]);
  html += "<p>One row per examination; click a column head to sort.</p>\n";
  html += "<div class=\"scroll\"><table id=\"summary\" data-decimal=\"";
  // A single character is appended. The script reads it back to know whether a comma has to become
  // a point before it converts a cell to a number.
  html += content.format.decimal_mark;
  html += "\">\n<thead><tr>";
  for (const std::size_t c : order) {
    html += IsNameColumn(rows[0][c]) ? "<th scope=\"col\" data-sort=\"text\">"
                                     : "<th scope=\"col\">";
    html += EscapeXml(rows[0][c]) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (std::size_t r = 1; r < rows.size(); ++r) {
    html += "<tr>";
    for (const std::size_t c : order) {
      // A row shorter than the heads is filled up with empty cells. The script reads
      // row.cells[column] for every row, so a row with fewer cells would break the sorting.
      const std::string cell = c < rows[r].size() ? rows[r][c] : "";
      if (rows[0][c] == "file") {
        // The file's name, the whole path on hover, leading to the
        // learning curve: a long path no longer takes the table's width.
        html += "<td class=\"file\" title=\"" + EscapeXml(cell) + "\">";
        // Only the name is the cell's text, and the script compares the cells' text, so this
        // column sorts by file name and not by the path in the title.
        const std::string name = EscapeXml(cell.substr(NameStart(cell)));
        // Relies on curves standing in the order of the summary rows: row r, counted after the
        // heads, belongs to curve r - 1. Row 1 links to "#curve-1", the id of curves[0]. A row
        // beyond the last curve gets its name without a link, so no link leads nowhere.
        html += r - 1 < content.curves.size()
                    ? "<a href=\"#" + CurveId(r - 1) + "\">" + name + "</a>"
                    : name;
      } else {
        // Decided for each cell alone, whereas the script decides for a whole column. One text
        // cell in a column makes it sort as text, although its numeric cells stay right-aligned.
        const bool number = !IsNameColumn(rows[0][c]) &&
                            IsNumber(cell, content.format.decimal_mark);
        html += number ? "<td class=\"number\">" : "<td>";
        html += EscapeXml(cell);
      }
      html += "</td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody>\n</table></div>\n";
}

// Writes nothing without plots, which also makes front() valid below. The column name is taken
// from the first plot and used for the heading and for the reasons in the list, so all plots are
// expected to be grouped by the same column.
void GroupSection(std::string& html, const PageContent& content) {
  if (content.group_plots.empty()) return;
  const std::string& group_by = content.group_plots.front().group_by;
  html += "<h2>By " + EscapeXml(group_by) +
          "</h2>\n<p>Each participant's first completed examination; "
          "beside each group's points a box from its first to its third "
          "quartile, the bar across it its median.</p>\n";
  if (!content.not_counted.empty()) {
    html +=
        "<p>Left out of these plots and the group summary:</p>\n"
        "<ul class=\"not-counted\">\n";
    for (const NotCounted& left : content.not_counted) {
      std::string name = left.participant.empty()
                             ? std::string("(no participant name)")
                             : left.participant;
      if (!left.group.empty()) name += " (" + left.group + ")";
      // The whole line is put together first and escaped once, which covers the participant, the
      // group and the reason together.
      html += "<li>" + EscapeXml(name + ": " + NotCountedText(left, group_by)) +
              "</li>\n";
    }
    html += "</ul>\n";
  }
  html += "<div class=\"groups\">\n";
  for (const GroupPlotData& plot : content.group_plots) {
    html += "<figure class=\"group-plot\">\n";
    // InlineSvg returns a view into the temporary string from GroupPlotSvg. That string lives
    // until the end of this statement, by which time += has copied the text; keeping the view in a
    // variable for later use would leave it dangling.
    html += InlineSvg(GroupPlotSvg(plot, content.format.decimal_mark));
    html += "</figure>\n";
  }
  html += "</div>\n";
}

// The tests table as --tests writes it, then the paragraphs for Methods
// and Results in both languages, each marked with its language.
void ComparisonSection(std::string& html, const PageContent& content) {
  // The table and the paragraphs can each be there without the other. The section is dropped only
  // when both are absent, and a tests text with nothing but its heads counts as absent.
  const std::vector<std::vector<std::string>> rows =
      ReadCsvRows(content.tests, content.format.separator);
  if (rows.size() < 2 && !content.results) return;
  html += "<h2>Group comparison</h2>\n";
  if (rows.size() >= 2) {
    html +=
        "<p>Each measure compared between the groups over the participants' "
        "first completed examinations, as the tests table has it: W and "
        "its rank-biserial r for two groups, H and its epsilon squared "
        "over more, and p with Holm's correction.</p>\n"
        "<div class=\"scroll\"><table id=\"tests\">\n<thead><tr>";
    // These columns keep the order of the CSV text, unlike the summary's. The table has its own
    // id, so the script adds no sorting to it.
    for (const std::string& head : rows[0]) {
      html += "<th scope=\"col\">" + EscapeXml(head) + "</th>";
    }
    html += "</tr></thead>\n<tbody>\n";
    for (std::size_t r = 1; r < rows.size(); ++r) {
      html += "<tr>";
      for (const std::string& cell : rows[r]) {
        html += IsNumber(cell, content.format.decimal_mark)
                    ? "<td class=\"number\">"
                    : "<td>";
        html += EscapeXml(cell) + "</td>";
      }
      html += "</tr>\n";
    }
    html += "</tbody>\n</table></div>\n";
  }
  if (!content.results) return;
  html += "<h3>Methods and Results</h3>\n";
  // The pairs hold pointers to the two lists of parts, so the paragraphs are not copied. Both
  // pairs need the same type for the braced list to compile. English comes first, and the lang
  // attribute tells browsers and screen readers which language a block is in.
  for (const auto& [language, parts] :
       {std::pair{"en", &content.results->english},
        std::pair{"hu", &content.results->hungarian}}) {
    html += std::string("<div class=\"results\" lang=\"") + language + "\">\n";
    for (const ResultsPart& part : *parts) {
      html += "<h4>" + EscapeXml(part.heading) + "</h4>\n<p>" +
              EscapeXml(part.text) + "</p>\n";
    }
    html += "</div>\n";
  }
}

void ReferenceSectionHtml(std::string& html, const PageContent& content) {
  if (!content.reference) return;
  const ReferenceSection& reference = *content.reference;
  // The folder is added in brackets only when it differs from the name, so the same text is not
  // shown twice, and the group only when the reference was limited to one. Both alternatives of
  // each ?: have to be std::string for the concatenation to work.
  html += "<h2 id=\"reference\">Reference</h2>\n<p class=\"reference\">" +
          EscapeXml(reference.name) +
          (reference.folder == reference.name
               ? std::string()
               : " (" + EscapeXml(reference.folder) + ")") +
          (reference.group ? ", its group " + EscapeXml(*reference.group)
                           : std::string()) +
          ": n = " + std::to_string(reference.n) +
          " participants (each one's first completed examination), ages " +
          EscapeXml(reference.ages) + "; compared " +
          EscapeXml(reference.matching) +
          ". The bars are the reference, each line a participant of the "
          "study (its dot's tooltip gives the percentile rank).</p>\n";
  html += "<div class=\"groups\">\n";
  for (const ReferencePlotData& plot : reference.plots) {
    html += "<figure class=\"reference-plot\">\n";
    // As with the group plots, the view has to be used up within this statement, while the string
    // it points into still exists.
    html += InlineSvg(ReferencePlotSvg(plot, content.format.decimal_mark));
    html += "</figure>\n";
  }
  html += "</div>\n";
}

void CurveSection(std::string& html, const PageContent& content) {
  if (content.curves.empty()) return;
  html += "<h2>Learning curves</h2>\n";
  for (std::size_t k = 0; k < content.curves.size(); ++k) {
    html += "<figure class=\"curve\" id=\"" + CurveId(k) + "\">\n";
    // Inserted as markup without escaping, since the browser has to draw it; any text inside the
    // picture must have been escaped when the SVG was made.
    html += InlineSvg(content.curves[k].svg);
    html += "</figure>\n";
  }
}

}  // namespace

// Puts the page together in reading order. Each section function appends to the same string and
// leaves itself out or writes a short sentence when it has no data, so the calls need no
// conditions here.
std::string OverviewPage(const PageContent& content) {
  // Room for the curves at once: a study's page is mostly its curves, and
  // grown step by step it would be copied over and over.
  std::size_t curves = 0;
  // The extra 64 bytes for each curve cover the figure tags and the id around it.
  for (const Plot& curve : content.curves) curves += curve.svg.size() + 64;
  std::string html;
  // An estimate, not a limit: the summary is counted twice to allow for the tags around its cells,
  // and the fixed part is for the head, the script and the other sections. A longer page still
  // comes out right, with the string growing as needed.
  html.reserve(curves + 2 * content.summary.size() + 65536);
  html += kHead;
  html += "<p class=\"counts\">" + CountsText(content.counts) +
          (content.counts.left_out > 0 ? " (see the messages below)" : "") +
          "</p>\n";
  FilesSection(html, content);
  SummarySection(html, content);
  GroupSection(html, content);
  ComparisonSection(html, content);
  ReferenceSectionHtml(html, content);
  CurveSection(html, content);
  // Has to come after the summary table. The script runs as soon as the browser reaches it and
  // looks the table up at once; placed in the head it would find none and the columns would not
  // sort.
  html += kScript;
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace kelora::report
