"""A one-message SMTP server on the loopback address for the mail delivery test.

Prints "PORT <n>" once it listens, takes one message, prints it as JSON (envelope, the parsed
To, Subject and text body) and exits. It gives up after a minute so that a test can never leave
it running.
"""
import asyncio
import email
import email.policy
import json
import sys

from aiosmtpd.smtp import SMTP

TIME_LIMIT_SECONDS = 60


class Sink:
    def __init__(self, done):
        self.done = done

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        result = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "to": str(message["To"]),
            "subject": str(message["Subject"]),
            "content_type": message.get_content_type(),
            "charset": body.get_content_charset() if body else None,
            "body": body.get_content().replace("\r\n", "\n") if body else None,
        }
        if not self.done.done():
            self.done.set_result(result)
        return "250 Message accepted"


async def main():
    loop = asyncio.get_running_loop()
    done = loop.create_future()
    server = await loop.create_server(lambda: SMTP(Sink(done), hostname="localhost"),
                                      host="127.0.0.1", port=0)
    port = server.sockets[0].getsockname()[1]
    print(f"PORT {port}", flush=True)
    try:
        result = await asyncio.wait_for(done, TIME_LIMIT_SECONDS)
    except asyncio.TimeoutError:
        print(json.dumps({"error": "no message arrived"}), flush=True)
        return 1
    finally:
        server.close()
    print(json.dumps(result), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(asyncio.run(main()))
