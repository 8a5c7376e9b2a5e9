// A private nginx on a loopback port serving one folder: its config, pid, logs and
// temp folders live in a folder of the caller's, and it runs as our child, so it
// stops with us.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');

const nginxProgram = process.env.KOLVANE_E2E_NGINX || '/usr/sbin/nginx';

function freeLoopbackPort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

function configText(stateFolder, documentRoot, port) {
  const at = (name) => path.join(stateFolder, name);
  return `worker_processes 1;
daemon off;
pid ${at('nginx.pid')};
error_log ${at('error.log')} warn;
events { worker_connections 64; }
http {
    include /etc/nginx/mime.types;
    default_type application/octet-stream;
    access_log ${at('access.log')};
    client_body_temp_path ${at('body')};
    proxy_temp_path ${at('proxy')};
    fastcgi_temp_path ${at('fastcgi')};
    uwsgi_temp_path ${at('uwsgi')};
    scgi_temp_path ${at('scgi')};
    server {
        listen 127.0.0.1:${port};
        root ${documentRoot};
        autoindex off;
    }
}
`;
}

function answersOnPort(port) {
  return new Promise((resolve) => {
    const request = http.get({ host: '127.0.0.1', port, path: '/', timeout: 1000 }, (response) => {
      response.resume();
      resolve(true);
    });
    request.on('timeout', () => request.destroy());
    request.on('error', () => resolve(false));
  });
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class WebServer {
  constructor(child, port, stateFolder) {
    this.child = child;
    this.port = port;
    this.stateFolder = stateFolder;
    this.origin = `http://127.0.0.1:${port}`;
    this.exited = new Promise((resolve) => child.once('exit', resolve));
  }

  // Starts nginx on a free loopback port; resolves once it answers HTTP.
  static async start(stateFolder, documentRoot) {
    fs.mkdirSync(stateFolder, { recursive: true });
    let lastError = '';
    for (let attempt = 0; attempt < 3; ++attempt) {
      const port = await freeLoopbackPort();
      const configPath = path.join(stateFolder, 'nginx.conf');
      fs.writeFileSync(configPath, configText(stateFolder, documentRoot, port));
      const child = spawn(
        nginxProgram,
        ['-p', stateFolder, '-e', path.join(stateFolder, 'error.log'), '-c', configPath],
        // Its own process group, so that a stop reaches the worker too.
        { stdio: ['ignore', 'ignore', 'pipe'], detached: true },
      );
      let stderr = '';
      child.stderr.on('data', (chunk) => (stderr += chunk));
      const server = new WebServer(child, port, stateFolder);
      let gone = false;
      server.exited.then(() => (gone = true));
      // nginx needs a moment to bind; it either answers or exits.
      for (let poll = 0; poll < 100 && !gone; ++poll) {
        if (await answersOnPort(port)) return server;
        await pause(50);
      }
      await server.stop();
      lastError = stderr + server.errorLog();
      // Another process may have taken the port between probe and bind.
      if (!/Address already in use/.test(lastError)) break;
    }
    throw new Error(`nginx did not start: ${lastError.trim()}`);
  }

  errorLog() {
    try {
      return fs.readFileSync(path.join(this.stateFolder, 'error.log'), 'utf8');
    } catch {
      return '';
    }
  }

  // Graceful quit, then a kill if nginx has not gone within two seconds.
  async stop() {
    if (this.child.exitCode !== null || this.child.signalCode !== null) return;
    this.signal('SIGQUIT');
    const hung = await Promise.race([this.exited.then(() => false), pause(2000).then(() => true)]);
    if (hung) {
      this.signal('SIGKILL');
      await this.exited;
    }
  }

  signal(name) {
    try {
      process.kill(-this.child.pid, name);
    } catch {
      // already gone
    }
  }
}

module.exports = { WebServer };
