// Runs inside wumpo.js before the game starts.
//
// Arguments: a page may set Module.arguments itself; otherwise they come from
// the page's address: ?level=N, ?seed=N, ?profile=phone|tablet|WxH@DPI,
// ?frames=N, ?replay=NAME (a replay file from the page's own server) and
// ?report (when the run ends, its report and last frame are put in the page).
// Only these reach the game, and only as option values. ?shot=N keeps the
// picture of the Nth frame the page draws in the page as well; the frames
// drawn so far are counted in Module.wumpoFramesDrawn.
//
// Settings and progress: the game saves them in a folder of the page's file
// system that lives in IndexedDB; it is read before the game starts and
// written back after each save (BrowserStorage.cpp calls Module.wumpoPersist).

var wumpoSettingsFolder = "/wumpo-zuff";
var wumpoReplayFile = "/input.replay";
var wumpoReportFile = "/report.json";

function wumpoArgumentsFromAddress(query) {
  var args = [];
  ["level", "seed", "profile", "frames"].forEach(function (name) {
    var value = query.get(name);
    if (value !== null && value !== "") args.push("--" + name, value);
  });
  if (query.get("replay")) args.push("--replay", wumpoReplayFile);
  if (query.has("report")) args.push("--report", wumpoReportFile);
  return args;
}

// A relative link on the page's own server, nothing else.
function wumpoIsOwnFile(link) {
  return /^[\w][\w.\/ -]*$/.test(link) && link.indexOf("..") < 0;
}

var wumpoSync = { running: false, again: false, waiting: [] };

// Copies the settings folder to IndexedDB; `done` runs once everything saved so far is there.
function wumpoPersist(done) {
  if (done) wumpoSync.waiting.push(done);
  if (wumpoSync.running) {
    wumpoSync.again = true;
    return;
  }
  wumpoSync.running = true;
  FS.syncfs(false, function (error) {
    if (error) err("wumpo: the settings could not be kept in the browser's storage: " + error);
    wumpoSync.running = false;
    if (wumpoSync.again) {
      wumpoSync.again = false;
      wumpoPersist();
      return;
    }
    var waiting = wumpoSync.waiting;
    wumpoSync.waiting = [];
    waiting.forEach(function (callback) { callback(); });
  });
}
Module["wumpoPersist"] = wumpoPersist;

function wumpoLoadSettings() {
  FS.mkdir(wumpoSettingsFolder);
  FS.mount(IDBFS, {}, wumpoSettingsFolder);
  addRunDependency("wumpo-settings");
  FS.syncfs(true, function (error) {
    if (error) err("wumpo: the settings could not be read from the browser's storage: " + error);
    removeRunDependency("wumpo-settings");
  });
}

// Fetched before the game starts; when it cannot be, the game says the file is missing.
function wumpoFetchReplay(link) {
  if (!wumpoIsOwnFile(link)) {
    err("wumpo: the replay " + link + " is not a file of this server; not loaded");
    return;
  }
  addRunDependency("wumpo-replay");
  fetch(link)
    .then(function (response) {
      if (!response.ok) throw new Error("HTTP " + response.status);
      return response.arrayBuffer();
    })
    .then(function (bytes) { FS.writeFile(wumpoReplayFile, new Uint8Array(bytes)); })
    .catch(function (error) { err("wumpo: the replay " + link + " cannot be fetched: " + error); })
    .finally(function () { removeRunDependency("wumpo-replay"); });
}

// An image of what the canvas holds: taken right after a frame, while that frame is still on it.
function wumpoKeepCanvas(id) {
  var image = document.createElement("img");
  image.id = id;
  image.src = Module["canvas"].toDataURL("image/png");
  document.body.appendChild(image);
}

// Counts the frames drawn (Module.wumpoFramesDrawn, for tools that wait on the game), marks the first
// on the page's performance timeline ("wumpo-first-frame", for whoever measures the start) and keeps
// the picture of frame `wanted` (0: none).
function wumpoCountFrames(wanted) {
  Module["wumpoFramesDrawn"] = 0;
  Module["postMainLoop"] = function () {
    if (++Module["wumpoFramesDrawn"] === 1) performance.mark("wumpo-first-frame");
    if (Module["wumpoFramesDrawn"] === wanted) wumpoKeepCanvas("wumpo-frame-" + wanted);
  };
}

// The run's end: its report and last frame put in the page, then the title, once the settings are
// stored.
function wumpoShowEnd(status) {
  wumpoKeepCanvas("wumpo-last-frame");
  wumpoPersist(function () {
    var report = document.createElement("pre");
    report.id = "wumpo-report";
    try {
      report.textContent = FS.readFile(wumpoReportFile, { encoding: "utf8" });
    } catch (e) {
      report.textContent = "no report";
    }
    document.body.appendChild(report);
    document.title = "Wumpo Zuff: ended with status " + status;
  });
}

(function () {
  var query = new URLSearchParams(typeof location === "undefined" ? "" : location.search);
  var fromAddress = !Module["arguments"];
  if (fromAddress) Module["arguments"] = wumpoArgumentsFromAddress(query);
  Module["arguments"] = ["--save-dir", wumpoSettingsFolder].concat(Module["arguments"]);
  Module["preRun"] = [].concat(Module["preRun"] || []);
  Module["preRun"].push(wumpoLoadSettings);
  if (fromAddress && query.get("replay")) {
    Module["preRun"].push(function () { wumpoFetchReplay(query.get("replay")); });
  }
  if (fromAddress && query.has("report")) {
    Module["onExit"] = wumpoShowEnd;
    // A run that stops before its frames start (arguments turned away, say) ends with main: the page
    // keeps its runtime then, without calling onExit.
    Module["postRun"] = [].concat(Module["postRun"] || []);
    Module["postRun"].push(function () {
      if (!Browser.mainLoop.func) wumpoShowEnd(EXITSTATUS);
    });
  }
  // Compiled, the data in place, the game about to start.
  Module["preRun"].push(function () { performance.mark("wumpo-runtime"); });
  var shot = parseInt(query.get("shot"), 10);
  wumpoCountFrames(fromAddress && shot > 0 ? shot : 0);
})();
