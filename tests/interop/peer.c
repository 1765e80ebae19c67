// A robot-service stand-in built on Cyclone DDS, so the SDK's RPC client is checked against an
// RTPS/CDR implementation other than the one it links.
//
// Usage: interop_peer <service topic> [<answer body>]. Reads requests on "<service>Req"; answers
// each on "<service>Resp" with the request's uuid, header {"status":0} and the body
// {"api_id":N,"body_length":L,"echo":"<request body>"}, or the answer body if one is given (a
// benchmark's get_mode wants {"mode":2}). Prints "ready" once its reader and writer exist, then
// "matched K" whenever K, the number of clients both its reader and writer are matched with,
// changes: a request written before the reader knows its writer may be dropped, so the test
// waits for this. Exits on SIGTERM, SIGINT or when stdin closes (the test process is gone).
#define _POSIX_C_SOURCE 200809L

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "dds/dds.h"
#include "rpc.h"

// Loopback only. It has no multicast flag, so discovery goes to the unicast ports of
// participant indices 0..60 on 127.0.0.1.
static const char loopback_config[] =
    "<CycloneDDS><Domain id=\"any\">"
    "<General><Interfaces><NetworkInterface address=\"127.0.0.1\"/></Interfaces></General>"
    "<Discovery><ParticipantIndex>auto</ParticipantIndex>"
    "<MaxAutoParticipantIndex>60</MaxAutoParticipantIndex>"
    "<Peers><Peer address=\"127.0.0.1\"/></Peers></Discovery>"
    "</Domain></CycloneDDS>";

static volatile sig_atomic_t signalled = 0;
static atomic_bool stdin_closed = false;
static dds_entity_t wakeup = 0;

static void on_signal(int sig) {
  (void)sig;
  signalled = 1;
}

// The test holds our stdin open; EOF means it is gone, even if it died without signalling.
static void* watch_stdin(void* arg) {
  (void)arg;
  char buf[256];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n == 0 || (n < 0 && errno != EINTR)) break;
  }
  atomic_store(&stdin_closed, true);
  dds_set_guardcondition(wakeup, true);
  return NULL;
}

static int fail(const char* what, dds_return_t rc) {
  fprintf(stderr, "interop_peer: %s: %s\n", what, dds_strretcode(rc));
  return 1;
}

// N from a header {"api_id":N}; 0 when it holds none.
static long api_id_of(const char* header) {
  const char* key = header ? strstr(header, "\"api_id\"") : NULL;
  if (!key) return 0;
  const char* p = key + strlen("\"api_id\"");
  while (*p == ' ' || *p == ':') ++p;
  return strtol(p, NULL, 10);
}

// The body as a JSON string's content: quotes, backslashes and control bytes escaped, every
// other byte (UTF-8 included) as it came.
static char* json_escaped(const char* text) {
  const size_t len = strlen(text);
  char* out = malloc(6 * len + 1);
  if (!out) return NULL;
  char* o = out;
  for (const unsigned char* p = (const unsigned char*)text; *p; ++p) {
    if (*p == '"' || *p == '\\') {
      *o++ = '\\';
      *o++ = (char)*p;
    } else if (*p < 0x20) {
      o += sprintf(o, "\\u%04x", *p);
    } else {
      *o++ = (char)*p;
    }
  }
  *o = '\0';
  return out;
}

static dds_return_t send_answer(dds_entity_t writer, const tarsel_msgs_msg_dds__RpcReqMsg_* request, char* body) {
  tarsel_msgs_msg_dds__RpcRespMsg_ response = {
      .uuid = request->uuid ? request->uuid : "",
      .header = "{\"status\":0}",
      .body = body,
  };
  return dds_write(writer, &response);
}

static dds_return_t answer(dds_entity_t writer, const tarsel_msgs_msg_dds__RpcReqMsg_* request) {
  const char* body = request->body ? request->body : "";
  char* echo = json_escaped(body);
  if (!echo) return DDS_RETCODE_OUT_OF_RESOURCES;
  const size_t size = strlen(echo) + 96;
  char* reply = malloc(size);
  if (!reply) {
    free(echo);
    return DDS_RETCODE_OUT_OF_RESOURCES;
  }
  snprintf(reply, size, "{\"api_id\":%ld,\"body_length\":%zu,\"echo\":\"%s\"}", api_id_of(request->header),
           strlen(body), echo);
  const dds_return_t rc = send_answer(writer, request, reply);
  free(reply);
  free(echo);
  return rc;
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || argv[1][0] == '\0') {
    fprintf(stderr, "usage: %s <service topic> [<answer body>]\n", argv[0]);
    return 2;
  }
  char* fixed_answer = argc == 3 ? argv[2] : NULL;
  char req_name[512];
  char resp_name[512];
  snprintf(req_name, sizeof req_name, "%sReq", argv[1]);
  snprintf(resp_name, sizeof resp_name, "%sResp", argv[1]);

  struct sigaction action;
  memset(&action, 0, sizeof action);
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, NULL);
  sigaction(SIGINT, &action, NULL);

  // INTEROP_PEER_CONFIG replaces ours, for a service set up as on a robot's network. CYCLONEDDS_URI,
  // when set, comes after either, so tracing can be switched on for a failing run.
  const char* own = getenv("INTEROP_PEER_CONFIG");
  const char* extra = getenv("CYCLONEDDS_URI");
  char config[4096];
  snprintf(config, sizeof config, "%s%s%s", own && *own ? own : loopback_config, extra && *extra ? "," : "",
           extra ? extra : "");

  const dds_entity_t domain = dds_create_domain(0, config);
  if (domain < 0) return fail("dds_create_domain", domain);
  const dds_entity_t participant = dds_create_participant(0, NULL, NULL);
  if (participant < 0) return fail("dds_create_participant", participant);

  const dds_entity_t req_topic =
      dds_create_topic(participant, &tarsel_msgs_msg_dds__RpcReqMsg__desc, req_name, NULL, NULL);
  if (req_topic < 0) return fail("dds_create_topic (request)", req_topic);
  const dds_entity_t resp_topic =
      dds_create_topic(participant, &tarsel_msgs_msg_dds__RpcRespMsg__desc, resp_name, NULL, NULL);
  if (resp_topic < 0) return fail("dds_create_topic (response)", resp_topic);

  // The robot's profiles: requests volatile, responses kept for late joiners.
  dds_qos_t* qos = dds_create_qos();
  dds_qset_reliability(qos, DDS_RELIABILITY_RELIABLE, DDS_MSECS(100));
  dds_qset_history(qos, DDS_HISTORY_KEEP_LAST, 10);
  dds_qset_durability(qos, DDS_DURABILITY_VOLATILE);
  const dds_entity_t reader = dds_create_reader(participant, req_topic, qos, NULL);
  if (reader < 0) return fail("dds_create_reader", reader);
  dds_qset_durability(qos, DDS_DURABILITY_TRANSIENT_LOCAL);
  const dds_entity_t writer = dds_create_writer(participant, resp_topic, qos, NULL);
  if (writer < 0) return fail("dds_create_writer", writer);
  dds_delete_qos(qos);

  const dds_entity_t waitset = dds_create_waitset(participant);
  const dds_entity_t readable = dds_create_readcondition(reader, DDS_ANY_STATE);
  wakeup = dds_create_guardcondition(participant);
  if (waitset < 0 || readable < 0 || wakeup < 0) return fail("waitset setup", DDS_RETCODE_ERROR);
  dds_waitset_attach(waitset, readable, 0);
  dds_waitset_attach(waitset, wakeup, 0);
  dds_set_status_mask(reader, DDS_SUBSCRIPTION_MATCHED_STATUS);
  dds_set_status_mask(writer, DDS_PUBLICATION_MATCHED_STATUS);
  dds_waitset_attach(waitset, reader, 0);
  dds_waitset_attach(waitset, writer, 0);

  pthread_t watcher;
  if (pthread_create(&watcher, NULL, watch_stdin, NULL) != 0) return fail("pthread_create", DDS_RETCODE_ERROR);
  pthread_detach(watcher);

  printf("ready\n");
  fflush(stdout);

  int status = 0;
  uint32_t clients = 0;
  while (!signalled && !atomic_load(&stdin_closed)) {
    // Signals do not interrupt the wait, so it wakes now and then to look at the flag.
    dds_waitset_wait(waitset, NULL, 0, DDS_MSECS(100));
    dds_subscription_matched_status_t subscription;
    dds_publication_matched_status_t publication;
    if (dds_get_subscription_matched_status(reader, &subscription) == DDS_RETCODE_OK &&
        dds_get_publication_matched_status(writer, &publication) == DDS_RETCODE_OK) {
      const uint32_t both = subscription.current_count < publication.current_count ? subscription.current_count
                                                                                   : publication.current_count;
      if (both != clients) {
        clients = both;
        printf("matched %u\n", (unsigned)clients);
        fflush(stdout);
      }
    }
    void* samples[16] = {NULL};
    dds_sample_info_t infos[16];
    const dds_return_t n = dds_take(reader, samples, infos, 16, 16);
    if (n < 0) {
      status = fail("dds_take", n);
      break;
    }
    for (dds_return_t i = 0; i < n; ++i) {
      if (!infos[i].valid_data) continue;
      const dds_return_t rc = fixed_answer ? send_answer(writer, samples[i], fixed_answer) : answer(writer, samples[i]);
      if (rc != DDS_RETCODE_OK) status = fail("dds_write", rc);
    }
    if (n > 0) dds_return_loan(reader, samples, n);
  }

  dds_delete(participant);
  dds_delete(domain);
  return status;
}
