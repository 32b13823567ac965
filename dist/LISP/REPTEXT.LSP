;;; REPTEXT.LSP -- replaces text in the objects of the current drawing.
;;; Shipped with Kestrune; the search and replace wizard writes the lines that call it.
;;;
;;; Command REPTEXT reads its answers from the command line, in this order:
;;;   1. the text to search for (blanks kept, case counts)
;;;   2. the replacement text
;;;   3. Y or N: TEXT, MTEXT and attribute definitions
;;;   4. Y or N: dimension text
;;;   5. Y or N: the contents of block definitions;
;;;      after Y, a second Y or N: the attribute values of inserted blocks
;;;   6. an object selection (the script answers ALL and an empty line)
;;; Every answer is read before anything is checked, so a script stays in step with
;;; the questions even when an answer is unusable.

;; STR with every occurrence of OLD replaced by NEW, left to right; the inserted text
;; is not searched again.
(defun kes_rt_subst (str old new / oldlen i out)
  (setq oldlen (strlen old)
        i      1
        out    "")
  (if (= oldlen 0)
    str
    (progn
      (while (<= (+ i oldlen -1) (strlen str))
        (if (= (substr str i oldlen) old)
          (setq out (strcat out new)
                i   (+ i oldlen))
          (setq out (strcat out (substr str i 1))
                i   (1+ i))
        )
      )
      (strcat out (substr str i))
    )
  )
)

;; Replaces in the string values of the given group codes of entity ENAME; T when changed.
(defun kes_rt_entity (ename codes old new / ed newed)
  (setq ed (entget ename))
  (setq newed
         (mapcar
           '(lambda (pair)
              (if (and (member (car pair) codes) (= (type (cdr pair)) 'STR))
                (cons (car pair) (kes_rt_subst (cdr pair) old new))
                pair
              )
            )
           ed
         )
  )
  (if (equal newed ed)
    nil
    (progn (entmod newed) T)
  )
)

;; The group codes holding text for an entity type, or nil when the type is not wanted.
(defun kes_rt_codes (etype dotext dodims)
  (cond
    ((and dotext (member etype '("TEXT" "ATTDEF"))) '(1))
    ((and dotext (= etype "MTEXT")) '(1 3))
    ((and dodims (= etype "DIMENSION")) '(1))
    (T nil)
  )
)

;; Attribute values of the block reference ENAME; the number changed.
(defun kes_rt_attribs (ename old new / sub ed n)
  (setq n 0)
  (if (= (cdr (assoc 66 (entget ename))) 1)
    (progn
      (setq sub (entnext ename))
      (while (and sub (/= (cdr (assoc 0 (setq ed (entget sub)))) "SEQEND"))
        (if (and (= (cdr (assoc 0 ed)) "ATTRIB") (kes_rt_entity sub '(1) old new))
          (setq n (1+ n))
        )
        (setq sub (entnext sub))
      )
      (if (> n 0)
        (entupd ename)
      )
    )
  )
  n
)

;; Text, multiline text and attribute definitions inside every block definition that is not
;; an external reference, and dimensions when asked for; the number changed.
(defun kes_rt_blocks (old new dodims / blk sub etype codes n)
  (setq n 0)
  (setq blk (tblnext "BLOCK" T))
  (while blk
    (if (= 0 (logand 4 (cdr (assoc 70 blk))))
      (progn
        (setq sub (cdr (assoc -2 blk)))
        (while sub
          (setq etype (cdr (assoc 0 (entget sub))))
          (setq codes (kes_rt_codes etype T dodims))
          (if (and codes (kes_rt_entity sub codes old new))
            (setq n (1+ n))
          )
          (setq sub (entnext sub))
        )
      )
    )
    (setq blk (tblnext "BLOCK"))
  )
  n
)

(defun C:REPTEXT (/ *error* old new dotext dodims doblocks doattribs ss i ename etype codes n)
  (defun *error* (msg)
    (if (not (member msg '("Function cancelled" "quit / exit abort")))
      (princ (strcat "\nREPTEXT: " msg))
    )
    (princ)
  )
  (setq old (getstring T "\nText to search for: "))
  (setq new (getstring T "\nReplace with: "))
  (initget "Y N")
  (setq dotext (/= (getkword "\nProcess regular TEXT entities? [Y/N] <Y>: ") "N"))
  (initget "Y N")
  (setq dodims (= (getkword "\nProcess DIMENSION text? [Y/N] <N>: ") "Y"))
  (initget "Y N")
  (setq doblocks (= (getkword "\nProcess text inside BLOCKS? [Y/N] <N>: ") "Y"))
  (if doblocks
    (progn
      (initget "Y N")
      (setq doattribs (/= (getkword "\nAlso attribute values of inserted blocks? [Y/N] <Y>: ") "N"))
    )
  )
  (setq ss (ssget))
  (setq n 0)
  (cond
    ((= old "")
     (princ "\nREPTEXT: nothing to search for; the drawing is unchanged.")
    )
    (T
     (if ss
       (progn
         (setq i 0)
         (while (< i (sslength ss))
           (setq ename (ssname ss i)
                 etype (cdr (assoc 0 (entget ename)))
                 codes (kes_rt_codes etype dotext dodims))
           (if (and codes (kes_rt_entity ename codes old new))
             (setq n (1+ n))
           )
           (if (and doattribs (= etype "INSERT"))
             (setq n (+ n (kes_rt_attribs ename old new)))
           )
           (setq i (1+ i))
         )
       )
     )
     (if doblocks
       (setq n (+ n (kes_rt_blocks old new dodims)))
     )
     (princ (strcat "\nREPTEXT: " (itoa n) " object(s) changed."))
    )
  )
  (princ)
)

(princ)
