// Replays histories of answers through ts-fsrs and prints its card after each answer.
// Input (JSON file named as the first argument): a list of histories, each
//   { "parameters": [21 numbers], "goal": 0.9, "maximum": 365, "answers": [[day, grade], ...] }
// with days counted from any start and grades 1 (Again) to 3 (Good).
// Output (JSON on stdout): per history a list of [stability, difficulty, interval in days].
import { readFileSync } from 'node:fs'
import { createEmptyCard, fsrs, generatorParameters } from 'ts-fsrs'

const DayMs = 24 * 60 * 60 * 1000
// Noon UTC, so that every answer falls on its own calendar day whatever the time zone.
const start = Date.UTC(2020, 0, 1, 12)

const histories = JSON.parse(readFileSync(process.argv[2], 'utf8'))
const out = histories.map(({ parameters, goal, maximum, answers }) => {
  const scheduler = fsrs(generatorParameters({
    w: parameters,
    request_retention: goal,
    maximum_interval: maximum,
    enable_fuzz: false,
    enable_short_term: false,
  }))
  let card = createEmptyCard(new Date(start + answers[0][0] * DayMs))
  return answers.map(([day, grade]) => {
    card = scheduler.next(card, new Date(start + day * DayMs), grade).card
    return [card.stability, card.difficulty, card.scheduled_days]
  })
})
process.stdout.write(JSON.stringify(out))
