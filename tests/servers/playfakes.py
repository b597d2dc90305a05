"""Stand-ins for the play modules' unit tests: a link that records what the
table sends it, and the server log it writes to."""


class FakeLog:
    def __init__(self):
        self.lines = []

    def write(self, line):
        self.lines.append(line)


class FakeLink:
    def __init__(self, number, log=None):
        self.number, self.closed = number, False
        self.log = log if log is not None else FakeLog()
        self.sent = []

    def send(self, main, sub, data=b""):
        self.sent.append((main, sub, bytes(data)))

    def take(self):
        out, self.sent = self.sent, []
        return out
