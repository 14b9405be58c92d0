// The operators' page: reads the admin API with the key it was opened with and draws the
// game's numbers. Every text that came from a device goes into the page as text (textContent),
// never as markup.
"use strict";

const COLOURS = ["#2f6fde", "#e0663a", "#2e9e6a", "#9b59b6", "#c9a227", "#d6457a", "#4aa3b8",
                 "#7a7f8c"];
const plots = {};          // name -> uPlot, kept for resizing and for the page's tests
window.adminPlots = plots;

// The key arrives once in the address (?auth=KEY) and moves to this tab's storage, so that it
// is neither kept in the history nor sent on as a referrer.
function adminKey() {
  const address = new URL(window.location.href);
  const given = address.searchParams.get("auth");
  if (given) {
    sessionStorage.setItem("findletAdminKey", given);
    address.searchParams.delete("auth");
    history.replaceState(null, "", address.pathname + address.search + address.hash);
  }
  return sessionStorage.getItem("findletAdminKey") || "";
}

async function api(path, key) {
  const response = await fetch(path, {headers: {Authorization: "Bearer " + key},
                                      cache: "no-store"});
  const body = await response.json().catch(() => ({}));
  if (!response.ok) throw new Error(body.error || ("HTTP " + response.status));
  return body;
}

function element(tag, text, className) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = String(text);
  if (className) node.className = className;
  return node;
}

function plotWidth(container) {
  return Math.max(240, Math.floor(container.getBoundingClientRect().width));
}

// Categories (days, grid sizes, placements) on the x axis, one index each.
function categoryAxis(labels) {
  return {
    splits: () => labels.map((_, i) => i),
    values: (u, splits) => splits.map(i => labels[i] === undefined ? "" : labels[i]),
    gap: 6,
    size: 40,
  };
}

function drawPlot(name, labels, series, bars) {
  const container = document.getElementById("plot-" + name);
  container.replaceChildren();
  if (plots[name]) {
    plots[name].destroy();
    delete plots[name];
  }
  if (labels.length === 0 || series.length === 0) {
    container.appendChild(element("p", "Nothing has arrived yet.", "empty"));
    return;
  }
  const x = labels.map((_, i) => i);
  const barPaths = bars ? uPlot.paths.bars : null;
  const options = {
    width: plotWidth(container),
    height: 240,
    scales: {x: {time: false, range: [-0.5, labels.length - 0.5]},
             y: {range: (u, min, max) => [0, Math.max(1, max * 1.1)]}},
    axes: [categoryAxis(labels), {size: 48}],
    cursor: {drag: {x: false, y: false}},
    legend: {live: false},
    series: [{label: "", value: (u, v) => v === null ? "" : labels[v]}].concat(
        series.map((s, i) => {
          const colour = COLOURS[i % COLOURS.length];
          const out = {label: s.label, stroke: colour, width: 2};
          if (bars) {
            // Narrower bars in front: the funnel's later steps sit inside the earlier ones.
            out.fill = colour + "cc";
            out.paths = barPaths({size: [s.barSize || 0.7, 80]});
            out.points = {show: false};
          } else {
            out.points = {show: true, size: 6};
          }
          return out;
        })),
  };
  plots[name] = new uPlot(options, [x].concat(series.map(s => s.values)), container);
}

function drawNumbers(numbers) {
  const active = numbers.activeDevices;
  drawPlot("active", active.map(r => r.day),
           [{label: "devices", values: active.map(r => r.devices)}], true);

  const funnel = numbers.funnel;
  drawPlot("funnel", funnel.map(r => r.grid + "×" + r.grid), [
    {label: "started", values: funnel.map(r => r.started), barSize: 0.8},
    {label: "cleared", values: funnel.map(r => r.cleared), barSize: 0.55},
    {label: "mission done", values: funnel.map(r => r.mission), barSize: 0.3},
  ], true);

  const coins = numbers.coins;
  for (const [name, rows] of [["earned", coins.earned], ["spent", coins.spent]])
    drawPlot(name, coins.days,
             rows.map(r => ({label: r.source + " (" + r.total + ")", values: r.perDay})), false);

  const videos = numbers.rewardedVideos;
  drawPlot("videos", videos.map(r => r.placement),
           [{label: "videos", values: videos.map(r => r.count)}], true);

  const body = document.querySelector("#errors tbody");
  body.replaceChildren();
  for (const report of numbers.errors) {
    const row = document.createElement("tr");
    row.appendChild(element("td", report.count, "number"));
    const cell = element("td", undefined, "text");
    const details = document.createElement("details");
    details.appendChild(element("summary", report.condition));
    details.appendChild(element("pre", report.stack, "stack"));
    cell.appendChild(details);
    row.appendChild(cell);
    row.appendChild(element("td", report.first, "time"));
    row.appendChild(element("td", report.last, "time"));
    body.appendChild(row);
  }
  if (numbers.errors.length === 0) {
    const row = document.createElement("tr");
    const cell = element("td", "No error reports.", "empty");
    cell.colSpan = 4;
    row.appendChild(cell);
    body.appendChild(row);
  }
  const kept = numbers.kept;
  document.getElementById("kept").textContent =
      "Kept: " + kept.analyticsBatches + " analytics batches, " + kept.errorReports +
      " error reports (" + Math.round(kept.bytes / 1024) + " KiB); not kept: " + kept.dropped +
      ". Error groups: " + numbers.errorGroups + ".";
}

function fillTable(id, rows, columns) {
  const body = document.querySelector("#" + id + " tbody");
  body.replaceChildren();
  for (const item of rows) {
    const row = document.createElement("tr");
    for (const [key, className] of columns) row.appendChild(element("td", item[key], className));
    body.appendChild(row);
  }
}

async function load() {
  const status = document.getElementById("status");
  const key = adminKey();
  try {
    const [numbers, rewards, devices] = await Promise.all([
      api("/admin/api/numbers", key), api("/admin/api/connect_rewards", key),
      api("/admin/api/devices?limit=50", key)]);
    drawNumbers(numbers);
    fillTable("rewards", rewards.rewards, [["id", "text"], ["begin", "time"], ["end", "time"],
                                           ["coins", "number"], ["hints", "number"],
                                           ["text", "text"]]);
    fillTable("devices", devices.devices, [["device", "text"], ["lastPlayed", "time"],
                                           ["day", "number"], ["coins", "number"],
                                           ["hints", "number"], ["version", "text"]]);
    document.getElementById("devices-total").textContent =
        devices.total + (devices.total === 1 ? " device has" : " devices have") +
        " uploaded a summary; the latest " + devices.devices.length + " shown.";
    status.textContent = "Updated " + new Date().toLocaleString();
    status.className = "";
    document.body.dataset.loaded = "yes";
  } catch (error) {
    status.textContent = "Cannot read the numbers: " + error.message;
    status.className = "error";
    document.body.dataset.loaded = "error";
  }
}

let resizeTimer = 0;
window.addEventListener("resize", () => {
  clearTimeout(resizeTimer);
  resizeTimer = setTimeout(() => {
    for (const [name, plot] of Object.entries(plots))
      plot.setSize({width: plotWidth(document.getElementById("plot-" + name)), height: 240});
  }, 150);
});

document.addEventListener("DOMContentLoaded", load);
