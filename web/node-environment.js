// A node program sees the environment of the process that started it, not emscripten's made-up
// one (CARCRASH_CONTENT and the like reach it), and its standard streams are terminals only when
// they are (a piped `play` prints no prompt).
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  Object.assign(ENV, process.env);
});
Module['onRuntimeInitialized'] = function () {
  var tty = require('tty');
  [0, 1, 2].forEach(function (fd) {
    var stream = FS.getStream(fd);
    if (stream && !tty.isatty(fd)) {
      stream.tty = undefined;
    }
  });
};
