// The scripted program under Node reads the same environment as on Linux
// (the server to submit to, the scramble key, the time-out).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
